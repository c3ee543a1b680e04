// Files that other programs write (made with ezdxf by tools/genera_dxf_esterni.py), read by
// the program and compared with what ezdxf itself makes of them (tests/data/vista_ezdxf.py).
#include "cad/files/CADDXF.h"
#include "cad/files/CADDXFTesti.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADColori.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADZoom.h"
#include "platform/Percorsi.h"
#include "support/Ambiente.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"
#include "support/ProgrammiEsterni.h"
#include "support/RegistrazioneLista.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Tolleranza = 1e-6;

struct Punto3 {
    double X = 0, Y = 0, Z = 0;
};

std::ostream& operator<<(std::ostream& os, const Punto3& p) {
    return os << '(' << p.X << ", " << p.Y << ", " << p.Z << ')';
}

Punto3 Punto(const QJsonValue& valore) {
    const QJsonArray a = valore.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

bool Vicini(const Punto3& a, const Punto3& b) {
    return std::abs(a.X - b.X) < Tolleranza && std::abs(a.Y - b.Y) < Tolleranza &&
           std::abs(a.Z - b.Z) < Tolleranza;
}

// The same two ends, in either order: seen from below a curve runs the other way.
bool StessiEstremi(const Punto3& a1, const Punto3& a2, const Punto3& b1, const Punto3& b2) {
    return (Vicini(a1, b1) && Vicini(a2, b2)) || (Vicini(a1, b2) && Vicini(a2, b1));
}

// From p to the nearest segment of the chain, in plan and elevation.
double DistanzaDaCatena(const Punto3& p, const std::vector<Punto3>& catena) {
    double minima = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < catena.size(); ++i) {
        const Punto3 &a = catena[i], &b = catena[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
        const double l2 = dx * dx + dy * dy + dz * dz;
        const double t =
            l2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy + (p.Z - a.Z) * dz) / l2, 0.0,
                                1.0)
                   : 0.0;
        minima = std::min(minima,
                          std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy, p.Z - a.Z - t * dz));
    }
    return minima;
}

std::vector<Punto3> Catena(const QJsonArray& punti) {
    std::vector<Punto3> catena;
    for (const QJsonValue& p : punti)
        catena.push_back(Punto(p));
    return catena;
}

double DifferenzaAngoli(double gradiA, double gradiB) {
    const double d = std::fmod(std::abs(gradiA - gradiB), 360.0);
    return std::min(d, 360 - d);
}

// Every file is opened, and its display list recorded, below and above the row count from
// which several threads record it.
class LetturaEsterniTest : public TestConDisegno, public ::testing::WithParamInterface<LatoSoglia> {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        if (!EzdxfPresente())
            GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    }

    const SogliaRegistrazione Soglia{GetParam()};

    // Opens the file of tests/data as the drawing and records its display list.
    void Leggi(const QString& nome) {
        QString errore;
        EXPECT_TRUE(LeggiFileDXF(0, FileDatiTest(nome), errore)) << errore.toStdString();
        RegistraDalLato(Soglia.Lato);
    }

    // What the script of tests/data prints for the file: once, for both sides.
    static QByteArray UscitaScript(const QString& script, const QString& nome) {
        static QHash<QString, QByteArray> uscite;
        const QString chiave = script + '|' + nome;
        if (!uscite.contains(chiave))
            uscite.insert(chiave, EseguiScriptDati(script, {FileDatiTest(nome)}));
        return uscite.value(chiave);
    }

    // Opens the file as the drawing, records its display list and returns ezdxf's view of it.
    QJsonObject Apri(const QString& nome) {
        Leggi(nome);
        const QByteArray uscita = UscitaScript("vista_ezdxf.py", nome);
        QJsonParseError esito;
        const QJsonDocument vista = QJsonDocument::fromJson(uscita, &esito);
        EXPECT_EQ(esito.error, QJsonParseError::NoError) << uscita.toStdString();
        return vista.object();
    }

    // The rows of the heads of the drawing list, in order.
    static std::vector<int> Teste() {
        std::vector<int> teste;
        for (int riga = 0; riga < static_cast<int>(StatoCAD.ListaEntita.size()); ++riga)
            if (StatoCAD.ListaEntita[riga]->Ruolo == 'E')
                teste.push_back(riga);
        return teste;
    }

    static const InfoEntita& E(int riga) { return *StatoCAD.ListaEntita.at(riga); }

    // Saves the drawing in version 2000 as `nome` in the program folder; ezdxf's view of it.
    QJsonObject SalvaInVersione2000(const QString& nome) {
        std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
        opzioni[OpzioneDXF::AcadVer] = 5;
        const QString file = CartellaProgramma + nome;
        QString errore;
        EXPECT_TRUE(ScriviFileDXF(file, 0, 9, opzioni, errore)) << errore.toStdString();
        return QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file})).object();
    }

    // The points of a polyline read from a curve, from its first to its last, on ezdxf's
    // points of it; ezdxf's points no farther from its chords than a unit of the last decimal
    // the drawing shows.
    static void ControllaSullaCurva(const std::vector<Punto3>& letti, const QJsonArray& punti) {
        const std::vector<Punto3> curva = Catena(punti);
        ASSERT_GE(letti.size(), 3u);
        EXPECT_TRUE(Vicini(letti.front(), curva.front())) << letti.front();
        EXPECT_TRUE(Vicini(letti.back(), curva.back())) << letti.back();
        for (const Punto3& p : letti)
            EXPECT_LT(DistanzaDaCatena(p, curva), 2e-6) << p;
        double scarto = 0;
        for (const Punto3& p : curva)
            scarto = std::max(scarto, DistanzaDaCatena(p, letti));
        EXPECT_LE(scarto, std::pow(10.0, -StatoCAD.PrecisioneCoordinate) + 2e-6);
    }

    // Each entity of ezdxf's view beside the head the drawing holds for it, in file order.
    template <class Controlla>
    static void PerOgniEntita(const QJsonArray& vista, Controlla controlla) {
        const std::vector<int> teste = Teste();
        ASSERT_EQ(teste.size(), static_cast<size_t>(vista.size()));
        for (qsizetype i = 0; i < vista.size(); ++i) {
            const QJsonObject v = vista[i].toObject();
            SCOPED_TRACE(v["tipo"].toString().toStdString() + " " + std::to_string(i));
            controlla(v, teste[static_cast<size_t>(i)]);
        }
    }

    // A multiline text attached at its top left: its first base line one height below the
    // attachment point, along its direction; its last base line, the lowest point of its
    // extents when it is not turned, its lines' pitch below.
    static void ControllaTestoMultiplo(int riga, const QJsonObject& v) {
        const InfoEntita& t = E(riga);
        const double altezza = v["altezza"].toDouble();
        const double rotazione = v["rotazione"].toDouble() * std::numbers::pi / 180;
        EXPECT_NEAR(t.Misura, altezza, Tolleranza);
        EXPECT_NEAR(DifferenzaAngoli(t.Angolo1 * 180 / std::numbers::pi, v["rotazione"].toDouble()),
                    0, 1e-9);
        const Punto3 attacco = Punto(v["inserimento"]);
        EXPECT_NEAR(t.X1, attacco.X + altezza * std::sin(rotazione), Tolleranza);
        EXPECT_NEAR(t.Y1, attacco.Y - altezza * std::cos(rotazione), Tolleranza);
        const int righe = v["righe"].toInt();
        if (righe < 2 || rotazione != 0)
            return;
        EstensioneTipoRegistrato(riga, 1);
        const double passo = (t.Y1 - StatoCAD.EstensioneMinY) / (righe - 1);
        // ezdxf takes 5/3 as 1.667.
        EXPECT_NEAR(passo, v["passo"].toDouble(), 2e-4 * v["passo"].toDouble());
        EXPECT_NEAR(StatoCAD.EstensioneMaxY, attacco.Y, Tolleranza);
    }

    // The points of the continuation records after the head at `riga`.
    static std::vector<const InfoEntita*> Parti(int riga) {
        std::vector<const InfoEntita*> parti;
        for (int r = riga + 1;
             r < static_cast<int>(StatoCAD.ListaEntita.size()) && E(r).Ruolo == 'C'; ++r)
            parti.push_back(&E(r));
        return parti;
    }

    static Punto3 Primo(const InfoEntita& r) { return {r.X1, r.Y1, r.Z1}; }

    static void ControllaArco(const InfoEntita& r, const QJsonObject& vista) {
        EXPECT_EQ(r.Tipo, 'A');
        EXPECT_TRUE(Vicini(Primo(r), Punto(vista["centro"]))) << Primo(r);
        EXPECT_NEAR(r.Misura, vista["raggio"].toDouble(), Tolleranza);
        const auto sull = [&r](double a) {
            return Punto3{r.X1 + r.Misura * std::cos(a), r.Y1 + r.Misura * std::sin(a), r.Z1};
        };
        const QJsonArray punti = vista["punti"].toArray();
        EXPECT_TRUE(
            StessiEstremi(sull(r.Angolo1), sull(r.Angolo2), Punto(punti[0]), Punto(punti[2])))
            << sull(r.Angolo1) << sull(r.Angolo2);
        EXPECT_TRUE(Vicini(sull((r.Angolo1 + r.Angolo2) / 2), Punto(punti[1])));
    }

    static void ControllaEllisse(const InfoEntita& r, const QJsonObject& vista) {
        EXPECT_EQ(r.Tipo, 'E');
        const double fine = r.Angolo2 > r.Angolo1 ? r.Angolo2 : r.Angolo2 + 2 * std::numbers::pi;
        const auto sull = [&r](double t) {
            const double c = std::cos(t), s = std::sin(t) * r.Misura;
            return Punto3{r.X1 + r.X2 * c - r.Y2 * s, r.Y1 + r.Y2 * c + r.X2 * s, r.Z1 + r.Z2 * c};
        };
        const QJsonArray punti = vista["punti"].toArray();
        EXPECT_TRUE(StessiEstremi(sull(r.Angolo1), sull(fine), Punto(punti[0]), Punto(punti[2])));
        EXPECT_TRUE(Vicini(sull((r.Angolo1 + fine) / 2), Punto(punti[1])));
    }

    // A polyline's vertices and, for bulged segments, the middle of each arc.
    static void ControllaPolilinea(int riga, const QJsonObject& vista) {
        EXPECT_EQ(E(riga).Tipo, 'O');
        const std::vector<const InfoEntita*> vertici = Parti(riga);
        const QJsonArray punti = vista["punti"].toArray();
        ASSERT_EQ(vertici.size(), static_cast<size_t>(punti.size()));
        for (size_t i = 0; i < vertici.size(); ++i)
            EXPECT_TRUE(Vicini(Primo(*vertici[i]), Punto(punti[i]))) << i << Primo(*vertici[i]);
        const QJsonArray archi = vista["archi"].toArray();
        for (qsizetype i = 0; i < archi.size(); ++i) {
            const InfoEntita& a = *vertici[i];
            const InfoEntita& b = *vertici[i + 1];
            if (archi[i].isNull()) {
                EXPECT_EQ(a.Misura, 0) << i;
                continue;
            }
            // A positive bulge turns counter-clockwise: the arc lies right of the chord.
            const Punto3 medio{(a.X1 + b.X1) / 2 + a.Misura / 2 * (b.Y1 - a.Y1),
                               (a.Y1 + b.Y1) / 2 - a.Misura / 2 * (b.X1 - a.X1), a.Z1};
            EXPECT_TRUE(Vicini(medio, Punto(archi[i]))) << i << medio;
        }
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Soglia, LetturaEsterniTest, ::testing::ValuesIn(LatiSoglia),
                         NomeLatoSoglia);

namespace {

// Each TEXT of a file as ezdxf's object system places it in plan (testi_pianta_ezdxf.py).
QJsonArray TestiInPianta(const QString& nome) {
    const QByteArray uscita = EseguiScriptDati("testi_pianta_ezdxf.py", {FileDatiTest(nome)});
    return QJsonDocument::fromJson(uscita).object()["testi"].toArray();
}

// A text stands where the plan shows ezdxf's: its base line along ezdxf's reading direction or
// against it, its letters on ezdxf's side of the line, as tall across it and as wide along it
// as the plan shows them (a tilted plane's slant aside, which no text of the drawing draws),
// reading forwards from ezdxf's insertion point or, where ezdxf reads it backwards, up to it.
void ControllaTestoInPianta(const InfoEntita& r, const QJsonObject& v) {
    const QJsonArray lungo = v["lungo"].toArray(), su = v["su"].toArray();
    const double lx = lungo[0].toDouble(), ly = lungo[1].toDouble();
    const double l = std::hypot(lx, ly);
    // The part of ezdxf's height across the base line.
    const double lungoSu = (su[0].toDouble() * lx + su[1].toDouble() * ly) / (l * l);
    const double sx = su[0].toDouble() - lungoSu * lx, sy = su[1].toDouble() - lungoSu * ly;
    const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
    EXPECT_NEAR(c * ly - s * lx, 0, 1e-9 * l);
    EXPECT_NEAR(-s * r.Misura, sx, 1e-9);
    EXPECT_NEAR(c * r.Misura, sy, 1e-9);
    const int stile = static_cast<int>(r.TipoLinea);
    EXPECT_NEAR(r.Misura * r.Fattore * LarghezzaStileTesto(stile), v["altezza"].toDouble() * l,
                1e-9);
    const double larga =
        MisuraRigaTesto(TestoMostrato(r.Testo, false), stile, r.Misura, r.Fattore).Larghezza;
    const double avanti = c * lx + s * ly > 0 ? 0 : larga;
    EXPECT_TRUE(Vicini(Punto3{r.X1 + avanti * c, r.Y1 + avanti * s, r.Z1}, Punto(v["inizio"])))
        << r.X1 << "," << r.Y1 << " " << avanti;
}

} // namespace

// Extrusion 0,0,-1 (the plan seen from below) mirrors arcs, circles, polylines, texts,
// ellipses and inserts; a circle in a tilted plane becomes the 3-D polyline of its chords.
TEST_P(LetturaEsterniTest, EstrusioneApplicataComeInEzdxf) {
    const QJsonArray vista = Apri("esterno_estrusione.dxf")["entita"].toArray();
    const std::vector<int> teste = Teste();
    ASSERT_EQ(teste.size(), static_cast<size_t>(vista.size()));
    for (qsizetype i = 0; i < vista.size(); ++i) {
        const QJsonObject v = vista[i].toObject();
        const QString tipo = v["tipo"].toString();
        const InfoEntita& r = E(teste[i]);
        SCOPED_TRACE(tipo.toStdString() + " " + std::to_string(i));
        if (tipo == "ARC") {
            ControllaArco(r, v);
        } else if (tipo == "CIRCLE" && r.Tipo == 'C') {
            EXPECT_TRUE(Vicini(Primo(r), Punto(v["centro"])));
            EXPECT_EQ(r.Misura, v["raggio"].toDouble());
        } else if (tipo == "CIRCLE") {
            // Tilted: every vertex on the circle, ezdxf's points among the vertices.
            EXPECT_EQ(r.Tipo, 'O');
            EXPECT_EQ(r.Misura, 1); // closed
            const Punto3 centro = Punto(v["centro"]);
            const std::vector<const InfoEntita*> vertici = Parti(teste[i]);
            ASSERT_GT(vertici.size(), 8u);
            for (const InfoEntita* vertice : vertici)
                EXPECT_NEAR(std::hypot(vertice->X1 - centro.X, vertice->Y1 - centro.Y,
                                       vertice->Z1 - centro.Z),
                            v["raggio"].toDouble(), Tolleranza);
            for (const QJsonValue& p : v["punti"].toArray())
                EXPECT_TRUE(std::any_of(vertici.begin(), vertici.end(), [&p](const InfoEntita* x) {
                    return Vicini(Primo(*x), Punto(p));
                })) << Punto(p);
        } else if (tipo == "LWPOLYLINE" || tipo == "POLYLINE") {
            ControllaPolilinea(teste[i], v);
        } else if (tipo == "TEXT") {
            EXPECT_EQ(r.Tipo, 'T');
            EXPECT_EQ(r.Testo, v["testo"].toString());
            ControllaTestoInPianta(r, TestiInPianta("esterno_estrusione.dxf").at(0).toObject());
        } else if (tipo == "ELLIPSE") {
            ControllaEllisse(r, v);
        } else if (tipo == "INSERT") {
            ASSERT_EQ(r.Tipo, 'K');
            const int blocco = CercaBlocco(r.Testo);
            ASSERT_GE(blocco, 0);
            const QJsonArray parti = v["parti"].toArray();
            for (qsizetype p = 0; p < parti.size(); ++p) {
                const InfoEntita& linea = *StatoCAD.ListaBlocchi.at(blocco + 1 + p);
                Punto3 a = Primo(linea), b{linea.X2, linea.Y2, linea.Z2};
                TrasformaPuntoBlocco(a.X, a.Y, a.Z, PiazzamentoDi(r));
                TrasformaPuntoBlocco(b.X, b.Y, b.Z, PiazzamentoDi(r));
                const QJsonArray punti = parti[p].toObject()["punti"].toArray();
                EXPECT_TRUE(Vicini(a, Punto(punti[0]))) << p << a;
                EXPECT_TRUE(Vicini(b, Punto(punti[1]))) << p << b;
            }
        } else {
            ADD_FAILURE() << "tipo non previsto";
        }
    }
}

// A polyface mesh and a polygon mesh: each face a 3-D face with ezdxf's corners; the
// faces of the polyface keep the colour of their face records.
TEST_P(LetturaEsterniTest, MaglieLetteComeFacce3D) {
    const QJsonArray vista = Apri("esterno_maglie.dxf")["entita"].toArray();
    std::vector<QJsonArray> facce;
    std::vector<int> colori;
    for (const QJsonValue& maglia : vista) {
        const QJsonArray colore = maglia.toObject()["colori_facce"].toArray();
        for (const QJsonValue& faccia : maglia.toObject()["facce"].toArray()) {
            facce.push_back(faccia.toArray());
            colori.push_back(colore.isEmpty() ? 256 : colore[0].toInt());
        }
    }
    const std::vector<int> teste = Teste();
    ASSERT_EQ(teste.size(), facce.size());
    EXPECT_EQ(StatoCAD.ContatoreEntita, static_cast<int>(facce.size()));
    for (size_t i = 0; i < facce.size(); ++i) {
        SCOPED_TRACE(i);
        const InfoEntita& testa = E(teste[i]);
        EXPECT_EQ(testa.Tipo, 'F');
        EXPECT_EQ(StatoCAD.ListaLayer[testa.Layer]->Nome, "TERRENO");
        int atteso = ColoreDaLayer;
        if (colori[i] != 256)
            ConvertiIndiceColoreRGB(colori[i], atteso);
        EXPECT_EQ(testa.Colore, atteso);
        const std::vector<const InfoEntita*> lati = Parti(teste[i]);
        ASSERT_EQ(lati.size(), static_cast<size_t>(facce[i].size()));
        for (size_t k = 0; k < lati.size(); ++k)
            EXPECT_TRUE(Vicini(Primo(*lati[k]), Punto(facce[i][k]))) << k << Primo(*lati[k]);
    }
}

// A spline-fitted polyline is the points of its curve, its control frame left out.
TEST_P(LetturaEsterniTest, PolilineaAdattataLettaDallaCurva) {
    const QJsonArray vista = Apri("esterno_spline.dxf")["entita"].toArray();
    ASSERT_EQ(vista.size(), 1);
    ASSERT_EQ(Teste().size(), 1u);
    EXPECT_EQ(E(0).Fattore, 0); // the curve itself: not rounded again
    ControllaPolilinea(0, vista[0].toObject());
}

// UTF-8 from version 2007 on, and the code page of $DWGCODEPAGE before: names (in their own
// letter case) and texts as ezdxf decodes them, "\U+" escapes included.
TEST_P(LetturaEsterniTest, TestiDecodificatiPerVersioneECodePage) {
    for (const char* nome : {"esterno_r2018.dxf", "esterno_r12_cp1251.dxf"}) {
        SCOPED_TRACE(nome);
        const QJsonObject vista = Apri(nome);
        const QJsonObject layer = vista["layer"].toObject();
        for (auto l = layer.begin(); l != layer.end(); ++l) {
            const int riga = CercaLayer(l.key().toUpper(), StatoCAD.ListaLayer);
            ASSERT_GE(riga, 0) << l.key().toStdString();
            int colore = 0;
            ConvertiIndiceColoreRGB(l.value().toObject()["colore"].toInt(), colore);
            EXPECT_EQ(StatoCAD.ListaLayer[riga]->Colore, colore) << l.key().toStdString();
        }
        const QJsonArray entita = vista["entita"].toArray();
        const std::vector<int> teste = Teste();
        ASSERT_EQ(teste.size(), static_cast<size_t>(entita.size()));
        for (size_t i = 0; i < teste.size(); ++i) {
            const QJsonObject v = entita[static_cast<qsizetype>(i)].toObject();
            EXPECT_EQ(StatoCAD.ListaLayer[E(teste[i]).Layer]->Nome, v["layer"].toString());
            if (v["tipo"] == "TEXT") {
                EXPECT_EQ(E(teste[i]).Testo, v["testo"].toString());
            }
        }
        if (QString(nome).contains("2018")) {
            EXPECT_EQ(E(teste[0]).Testo, QString::fromUtf8("Quota 12\u00b0 nord"));
        }
    }
}

// Parts of a block on layer 0 take the insert's layer: by layer they are drawn in its
// colour, by block in the insert's, fixed colours and other layers as they are; each line
// is drawn in the colour ezdxf resolves for it.
TEST_P(LetturaEsterniTest, PartiSulLayerZeroNelColoreDelLayerDellInserimento) {
    const QJsonArray vista = Apri("esterno_blocco_layer0.dxf")["entita"].toArray();
    ASSERT_EQ(vista.size(), 1);
    const QJsonArray parti = vista[0].toObject()["parti"].toArray();
    ASSERT_EQ(parti.size(), 4);
    // Ten pixels a unit, the origin one unit inside the image.
    PreparaVista(120, 80, 0.1, -1, -1);
    RigeneraDisegno(true);
    for (const QJsonValue& parte : parti) {
        const QJsonArray punti = parte.toObject()["punti"].toArray();
        const Punto3 a = Punto(punti[0]), b = Punto(punti[1]);
        const int x = static_cast<int>(std::lround(((a.X + b.X) / 2 + 1) / 0.1));
        const int y = 80 - 1 - static_cast<int>(std::lround((a.Y + 1) / 0.1));
        EXPECT_EQ(QColor(StatoCAD.ImmagineDisegno.pixel(x, y)).name(),
                  parte.toObject()["colore"].toString())
            << "linea a y " << a.Y;
    }
}

// Kinds the reader does not take are counted in the message list, none dropped silently.
TEST_P(LetturaEsterniTest, EntitaNonLetteDetteNeiMessaggi) {
    const QJsonObject conteggi = Apri("esterno_varie.dxf")["conteggi"].toObject();
    QStringList nonLette;
    for (auto c = conteggi.begin(); c != conteggi.end(); ++c)
        if (c.key() != "LINE")
            nonLette << c.key() + ' ' + QString::number(c.value().toInt());
    nonLette.sort();
    EXPECT_EQ(Teste().size(), static_cast<size_t>(conteggi["LINE"].toInt()));
    EXPECT_TRUE(Ui.Righe.contains("Entita' non lette: " + nonLette.join(", ")))
        << Ui.Righe.join('\n').toStdString();
    EXPECT_EQ(nonLette.join(", "), "RAY 1, XLINE 1");

    // A file whose every entity is read says nothing of the kind: meshes, hatches and a spline
    // given by its fit points alone among them.
    for (const char* nome : {"esterno_maglie.dxf", "esterno_tratteggio.dxf"}) {
        Ui.Righe.clear();
        Apri(nome);
        EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty()) << Ui.Righe.join('\n').toStdString();
    }
    EXPECT_EQ(Teste().size(), 5u);
}

// A text's group 41 is its whole width, its style's width only the default of new texts:
// read and written as ezdxf reads and writes it, whatever the style's width (0.8 here).
TEST_P(LetturaEsterniTest, LarghezzaDeiTestiComeNelGruppo41) {
    const QString altro = CartellaProgramma + "larghezze.dxf";
    const QByteArray creato = EseguiScriptDati("testi_stili_ezdxf.py", {"crea", altro});
    ASSERT_FALSE(creato.startsWith("ERRORE")) << creato.toStdString();
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, altro, errore)) << errore.toStdString();
    const auto larghezze = [] {
        QHash<QString, double> visti;
        for (int riga : Teste())
            if (E(riga).Tipo == 'T')
                visti.insert(E(riga).Testo,
                             E(riga).Fattore * LarghezzaStileTesto(E(riga).TipoLinea));
        return visti;
    };
    const QHash<QString, double> letti = larghezze();
    const std::pair<const char*, double> attesi[] = {
        {"LARGO", 1.0}, {"STRETTO", 0.8}, {"SENZA", 1.0}};
    for (const auto& [testo, larghezza] : attesi)
        EXPECT_NEAR(letti.value(testo), larghezza, 1e-12) << testo;

    // A new text of the style takes its width; saved, every text keeps its own.
    const int stile = static_cast<int>(E(Teste().front()).TipoLinea);
    ASSERT_NEAR(LarghezzaStileTesto(stile), 0.8, 1e-12);
    AggiungiTesto("NUOVO", stile, {0, 30, 0}, {0, 32.5, 0}, 0, 1, {.Colore = 0});
    const QString nostro = CartellaProgramma + "salvato.dxf";
    ASSERT_TRUE(ScriviFileDXF(nostro, 0, 9, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QByteArray uscita = EseguiScriptDati("testi_stili_ezdxf.py", {"leggi", nostro});
    const QJsonObject scritti = QJsonDocument::fromJson(uscita).object();
    const std::pair<const char*, double> salvati[] = {
        {"LARGO", 1.0}, {"STRETTO", 0.8}, {"SENZA", 1.0}, {"NUOVO", 0.8}};
    for (const auto& [testo, larghezza] : salvati)
        EXPECT_NEAR(scritti[testo].toDouble(-1), larghezza, 1e-9) << testo << uscita.toStdString();
}

// Styles name their font by its file alone, as other programs expect, and the drawing read
// back finds each font again through the program's own font search.
TEST_P(LetturaEsterniTest, StiliConIlSoloNomeDelFileDellaFonte) {
    CaricaFontiSistema();
    StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
    CaricaFileFonte(StatoCAD.CartellaTipi + "TXT.FNT");
    ASSERT_FALSE(StatoCAD.ListaFonti.empty());
    AggiungiStileTesto("FORMA", static_cast<int>(StatoCAD.ListaFonti.size()), StatoCAD.ListaStili,
                       0, 1);
    QStringList nomi{"FORMA"};
    if (!StatoCAD.FileFontiSistema.isEmpty()) {
        AggiungiStileTesto("INSTALLATA", -1, StatoCAD.ListaStili, 0, 1);
        nomi << "INSTALLATA";
    }
    // The font of a style: the shape font's file, or the installed font's row.
    const auto fonte = [](const QString& nome) {
        const InfoStile& s = *StatoCAD.ListaStili[CercaStileTesto(nome, StatoCAD.ListaStili)];
        return s.Fonte > 0 ? QFileInfo(StatoCAD.ListaFonti[s.Fonte - 1]->Nome).fileName().toUpper()
                           : QString::number(s.Fonte);
    };
    QStringList prima;
    for (const QString& nome : nomi)
        prima << fonte(nome);
    const QString file = CartellaProgramma + "stili.dxf";
    QString errore;
    ASSERT_TRUE(ScriviFileDXF(file, 0, 9, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QByteArray uscita = EseguiScriptDati("testi_stili_ezdxf.py", {"fonti", file});
    const QJsonObject fonti = QJsonDocument::fromJson(uscita).object();
    EXPECT_EQ(fonti["FORMA"].toString(), "TXT.SHX") << uscita.toStdString();
    for (const QString& nome : nomi) {
        const QString scritta = fonti[nome].toString();
        EXPECT_FALSE(scritta.isEmpty() || scritta.contains('/') || scritta.contains('\\'))
            << nome.toStdString() << ": " << scritta.toStdString();
    }
    ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
    for (qsizetype i = 0; i < nomi.size(); ++i) {
        ASSERT_GE(CercaStileTesto(nomi[i], StatoCAD.ListaStili), 0) << nomi[i].toStdString();
        EXPECT_EQ(fonte(nomi[i]), prima[i]) << nomi[i].toStdString();
    }
}

// Another program's drawing whose styles name fonts this machine lacks: each style draws its
// texts with letters, in the family fontconfig's fc-match chooses for the font or in the
// program's shape font for a shape font; saved without edits, every style names its font as
// the drawing did, as ezdxf reads it.
TEST_P(LetturaEsterniTest, FontiDiAltriProgrammiDisegnateERiscritteComeErano) {
    CaricaFontiSistema();
    StatoCAD.CartellaTipi = CartellaDefaultProgramma() + "Tipi/";
    const QString altro = CartellaProgramma + "stranieri.dxf";
    const QByteArray creato = EseguiScriptDati("testi_stili_ezdxf.py", {"stranieri", altro});
    ASSERT_FALSE(creato.startsWith("ERRORE")) << creato.toStdString();
    QString errore;
    ASSERT_TRUE(LeggiFileDXF(0, altro, errore)) << errore.toStdString();
    const auto fcMatch = [](const QString& famiglia) {
        return EseguiEsterno("fc-match", {"-f", "%{family[0]}", famiglia}).trimmed();
    };
    const struct {
        const char* Stile;
        const char* Fonte;
        QString Disegna; // an installed family, or the shape font's file
    } stili[] = {{"ARIAL", "arial.ttf", fcMatch("arial")},
                 {"SIMPLEX", "simplex.shx", "TXT.FNT"},
                 {"OPENSANS", "OpenSans-Regular.ttf", fcMatch("OpenSans")},
                 {"IGNOTA", "Fonte Ignota", fcMatch("Fonte Ignota")}};
    int testi = 0;
    for (int riga : Teste())
        if (E(riga).Tipo == 'T' && E(riga).Testo == QString::fromUtf8("Città 45°"))
            ++testi;
    EXPECT_EQ(testi, 4);
    for (const auto& stile : stili) {
        const int riga = CercaStileTesto(stile.Stile, StatoCAD.ListaStili);
        ASSERT_GE(riga, 0) << stile.Stile;
        const InfoStile& s = *StatoCAD.ListaStili[riga];
        EXPECT_EQ(s.NomeFonte, stile.Fonte);
        if (s.Fonte > 0) {
            EXPECT_EQ(QFileInfo(StatoCAD.ListaFonti[s.Fonte - 1]->Nome).fileName().toUpper(),
                      stile.Disegna);
            continue;
        }
        const QString famiglia = StatoCAD.FontiSistema.value(-s.Fonte - 1);
        EXPECT_EQ(famiglia, stile.Disegna) << stile.Stile;
        const QRawFont fonte = QRawFont::fromFont(QFont(famiglia));
        for (const QChar c : QString::fromUtf8("Città 45°"))
            EXPECT_TRUE(fonte.supportsCharacter(c))
                << stile.Stile << " " << QString(c).toStdString();
    }
    const QString nostro = CartellaProgramma + "riscritto.dxf";
    ASSERT_TRUE(ScriviFileDXF(nostro, 0, 9, OpzioniSalvataggioDXF, errore)) << errore.toStdString();
    const QByteArray uscita = EseguiScriptDati("testi_stili_ezdxf.py", {"fonti", nostro});
    const QJsonObject fonti = QJsonDocument::fromJson(uscita).object();
    for (const auto& stile : stili)
        EXPECT_EQ(fonti[stile.Stile].toString(), stile.Fonte) << uscita.toStdString();
}

// SPLINEs given by control points become polylines through points of the curve ezdxf makes
// of them, no chord farther from it than a unit of the last coordinate decimal shown; the
// rational quarter circle lies on its circle, the closed curve closes the polyline.
TEST_P(LetturaEsterniTest, SplineLetteSullaCurvaDiEzdxf) {
    const QJsonArray vista = Apri("esterno_curve_tratteggi.dxf")["entita"].toArray();
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty()) << Ui.Righe.join('\n').toStdString();
    std::vector<int> polilinee;
    for (int riga : Teste())
        if (E(riga).Tipo == 'O')
            polilinee.push_back(riga);
    ASSERT_EQ(polilinee.size(), 3u);
    for (size_t k = 0; k < polilinee.size(); ++k) {
        SCOPED_TRACE(k);
        const QJsonObject spline = vista[static_cast<qsizetype>(k)].toObject();
        ASSERT_EQ(spline["tipo"].toString(), "SPLINE");
        std::vector<Punto3> letti;
        for (const InfoEntita* v : Parti(polilinee[k]))
            letti.push_back(Primo(*v));
        ASSERT_GE(letti.size(), 8u);
        EXPECT_EQ(E(polilinee[k]).Misura == 1, spline["chiusa"].toBool());
        ControllaSullaCurva(letti, spline["punti"].toArray());
    }
    for (const InfoEntita* v : Parti(polilinee[1]))
        EXPECT_NEAR(std::hypot(v->X1 - 50, v->Y1), 10, 1e-9);
}

// HATCHes become the program's hatches: their sides run along the boundary paths ezdxf
// makes of them (polyline paths with bulges, edge paths of lines, arcs either way, an
// elliptic arc and a spline; islands too), with the solid fill or the pattern they name;
// the solid one is drawn filled round its island, which stays empty.
TEST_P(LetturaEsterniTest, TratteggiSuiContorniDiEzdxf) {
    const QJsonArray vista = Apri("esterno_curve_tratteggi.dxf")["entita"].toArray();
    std::vector<int> tratteggi;
    for (int riga : Teste())
        if (E(riga).Tipo == 'H')
            tratteggi.push_back(riga);
    ASSERT_EQ(tratteggi.size(), 2u);
    // Arcs and ellipses (radii up to 10 here) are cut into chords of the drawing's step.
    const double freccia = 10 * (1 - std::cos(PassoCorde(false) / 2)) +
                           std::pow(10.0, -StatoCAD.PrecisioneCoordinate) + 2e-6;
    for (size_t k = 0; k < tratteggi.size(); ++k) {
        SCOPED_TRACE(k);
        const QJsonObject tratteggio = vista[static_cast<qsizetype>(3 + k)].toObject();
        ASSERT_EQ(tratteggio["tipo"].toString(), "HATCH");
        std::vector<std::vector<Punto3>> bordi;
        for (const QJsonValue& bordo : tratteggio["bordi"].toArray())
            bordi.push_back(Catena(bordo.toArray()));
        const auto vicinoAlBordo = [&](const Punto3& p) {
            double minima = std::numeric_limits<double>::infinity();
            for (const std::vector<Punto3>& bordo : bordi)
                minima = std::min(minima, DistanzaDaCatena(p, bordo));
            return minima;
        };
        std::vector<std::vector<Punto3>> lati;
        for (const InfoEntita* lato : Parti(tratteggi[k])) {
            EXPECT_EQ(lato->Tipo, 'H');
            EXPECT_LT(vicinoAlBordo(Primo(*lato)), 2e-6) << Primo(*lato);
            EXPECT_LT(vicinoAlBordo({lato->X2, lato->Y2, lato->Z2}), 2e-6);
            lati.push_back({Primo(*lato), {lato->X2, lato->Y2, lato->Z2}});
        }
        // Every point of every path, islands included, lies on a side.
        for (const std::vector<Punto3>& bordo : bordi)
            for (const Punto3& p : bordo) {
                double minima = std::numeric_limits<double>::infinity();
                for (const std::vector<Punto3>& lato : lati)
                    minima = std::min(minima, DistanzaDaCatena(p, lato));
                ASSERT_LE(minima, freccia) << p;
            }
        const InfoEntita& testa = E(tratteggi[k]);
        if (tratteggio["solido"].toBool()) {
            EXPECT_EQ(testa.TipoLinea, -2);
        } else {
            EXPECT_NE(testa.TipoLinea, -2);
            const int modello = CercaTratteggio(tratteggio["modello"].toString());
            if (modello >= 0) {
                EXPECT_EQ(testa.TipoLinea, modello);
            }
            EXPECT_EQ(testa.Misura, tratteggio["scala"].toDouble());
            EXPECT_NEAR(testa.Angolo1, tratteggio["angolo"].toDouble() * std::numbers::pi / 180,
                        1e-12);
        }
    }

    // Two pixels a unit from (190, -30): the island round (215, -12) is empty, the ring
    // round it filled.
    PreparaVista(120, 80, 0.5, 190, -30);
    RigeneraDisegno(true);
    const auto pixel = [](double x, double y) {
        return StatoCAD.ImmagineDisegno.pixel(static_cast<int>(std::lround((x - 190) / 0.5)),
                                              79 - static_cast<int>(std::lround((y + 30) / 0.5)));
    };
    const QRgb sfondo = pixel(192, -28);
    EXPECT_EQ(pixel(215, -12), sfondo);
    EXPECT_NE(pixel(225, -12), sfondo);
    EXPECT_NE(pixel(215, -3), sfondo);
}

namespace {

// The placed parts of the insert at `riga`: each part's records, head first.
std::vector<ListaInfoEntita> PartiPiazzate(const InfoEntita& inserimento) {
    std::vector<ListaInfoEntita> parti;
    PercorriBloccoPiazzato(inserimento.Testo, PiazzamentoDi(inserimento),
                           [&](const ListaInfoEntita& parte) {
                               ListaInfoEntita copia;
                               for (const auto& r : parte)
                                   copia.push_back(std::make_unique<InfoEntita>(*r));
                               parti.push_back(std::move(copia));
                               return false;
                           });
    return parti;
}

// The segments the hatch at `riga` draws, as the file writer gets them.
std::vector<std::pair<Punto3, Punto3>> SegmentiTratteggio(int riga) {
    std::vector<std::pair<Punto3, Punto3>> segmenti;
    UscitaTratteggio uscita;
    uscita.Destinazione = TratteggioInFile;
    uscita.Scrivi = [&](qint64, qint64, double x1, double y1, double x2, double y2) {
        segmenti.push_back({{x1, y1, 0}, {x2, y2, 0}});
    };
    DisegnaTratteggio(riga, TratteggioNormale, 'H', uscita, StatoCAD.ListaEntita);
    return segmenti;
}

} // namespace

// Dimensions, leaders and solids of other programs are drawn: a dimension is the insert of the
// block that draws it (its lines where ezdxf has them, its text and arrows among its parts), a
// leader the insert of a definition of its path and arrow (the arrow's tip on the first vertex,
// as long as its style's arrow size), a SOLID an area filled in its colour, its corners in
// ezdxf's drawing order.
TEST_P(LetturaEsterniTest, QuoteDirettriciESolidiDisegnatiComeInEzdxf) {
    const QJsonArray vista = Apri("esterno_quote.dxf")["entita"].toArray();
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty()) << Ui.Righe.join('\n').toStdString();
    PerOgniEntita(vista, [](const QJsonObject& v, int riga) {
        const QString tipo = v["tipo"].toString();
        const InfoEntita& r = E(riga);
        const QJsonArray attese = v["parti"].toArray();
        if (tipo == "DIMENSION") {
            ASSERT_EQ(r.Tipo, 'K');
            EXPECT_EQ(r.Flag, InserimentoQuotaDXF);
            EXPECT_EQ(r.Testo.toUpper(), v["blocco"].toString().toUpper());
            EXPECT_EQ(StatoCAD.ListaLayer.at(r.Layer)->Nome, "QUOTE");
            const std::vector<ListaInfoEntita> parti = PartiPiazzate(r);
            ASSERT_EQ(parti.size(), static_cast<size_t>(attese.size()));
            for (size_t p = 0; p < parti.size(); ++p) {
                const QJsonObject attesa = attese[static_cast<qsizetype>(p)].toObject();
                const InfoEntita& parte = *parti[p].front();
                const QString tipoParte = attesa["tipo"].toString();
                const char lettera = tipoParte == "LINE"     ? 'L'
                                     : tipoParte == "INSERT" ? 'K'
                                     : tipoParte == "MTEXT"  ? 'T'
                                     : tipoParte == "POINT"  ? 'P'
                                                             : 'A';
                EXPECT_EQ(parte.Tipo, lettera) << p;
                if (lettera == 'L') {
                    const QJsonArray punti = attesa["punti"].toArray();
                    EXPECT_TRUE(Vicini(Primo(parte), Punto(punti[0]))) << p << Primo(parte);
                    EXPECT_TRUE(Vicini({parte.X2, parte.Y2, parte.Z2}, Punto(punti[1]))) << p;
                } else if (lettera == 'P') {
                    EXPECT_TRUE(Vicini(Primo(parte), Punto(attesa["punto"]))) << p;
                } else if (lettera == 'T') {
                    EXPECT_EQ(parte.Testo, attesa["testo"].toString());
                }
            }
        } else if (tipo == "LEADER") {
            ASSERT_EQ(r.Tipo, 'K');
            EXPECT_EQ(r.Flag, InserimentoDirettriceDXF);
            const std::vector<ListaInfoEntita> parti = PartiPiazzate(r);
            ASSERT_EQ(parti.size(), 2u);
            const QJsonArray vertici = v["punti"].toArray();
            const ListaInfoEntita& percorso = parti[0];
            EXPECT_EQ(percorso.front()->Tipo, 'O');
            if (attese[0].toObject()["tipo"] == "LINE") {
                ASSERT_EQ(percorso.size() - 1, static_cast<size_t>(vertici.size()));
                for (qsizetype k = 0; k < vertici.size(); ++k)
                    EXPECT_TRUE(Vicini(Primo(*percorso[k + 1]), Punto(vertici[k]))) << k;
            } else {
                // A splined path: on ezdxf's curve, which it follows to the chords' tolerance.
                std::vector<Punto3> letti;
                for (size_t k = 1; k < percorso.size(); ++k)
                    letti.push_back(Primo(*percorso[k]));
                ControllaSullaCurva(letti, attese[0].toObject()["punti"].toArray());
            }
            // The arrow: its tip on the first vertex, its base where ezdxf's is.
            const ListaInfoEntita& freccia = parti[1];
            ASSERT_EQ(freccia.front()->Tipo, 'R');
            ASSERT_EQ(freccia.size(), 4u);
            const QJsonArray solido = attese.last().toObject()["punti"].toArray();
            ASSERT_EQ(solido.size(), 3);
            const Punto3 punta = Punto(vertici[0]);
            EXPECT_TRUE(Vicini(Primo(*freccia[1]), punta));
            const Punto3 base{(freccia[2]->X1 + freccia[3]->X1) / 2,
                              (freccia[2]->Y1 + freccia[3]->Y1) / 2, punta.Z};
            Punto3 baseEzdxf{};
            for (const QJsonValue& p : solido)
                if (!Vicini(Punto(p), punta)) {
                    baseEzdxf.X += Punto(p).X / 2;
                    baseEzdxf.Y += Punto(p).Y / 2;
                }
            EXPECT_TRUE(Vicini(base, baseEzdxf)) << base << baseEzdxf;
        } else if (tipo == "SOLID") {
            ASSERT_EQ(r.Tipo, 'R');
            EXPECT_EQ(r.Sottotipo, AreaDaSolidoDXF);
            EXPECT_EQ(r.TipoLinea, -2);
            EXPECT_EQ(static_cast<qint64>(r.Angolo2), r.Colore);
            const QJsonArray punti = v["punti"].toArray();
            const std::vector<const InfoEntita*> lati = Parti(riga);
            ASSERT_EQ(lati.size(), static_cast<size_t>(punti.size()));
            for (size_t k = 0; k < lati.size(); ++k)
                EXPECT_TRUE(Vicini(Primo(*lati[k]), Punto(punti[static_cast<qsizetype>(k)])))
                    << k << Primo(*lati[k]);
        } else {
            ADD_FAILURE() << "tipo non previsto";
        }
    });
}

// Hatches of a named pattern keep its name and lines: ANSI31 and a pattern of two lines of
// dashes, turned and scaled, drawn with the lines ezdxf stores and the very dashes ezdxf's
// hatching draws. Splines given by their fit points alone follow ezdxf's curve through them,
// without and with end tangents, within the chords' tolerance.
TEST_P(LetturaEsterniTest, ModelliDiTratteggioESplineDiPassaggioComeInEzdxf) {
    const QJsonArray vista = Apri("esterno_modelli.dxf")["entita"].toArray();
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty()) << Ui.Righe.join('\n').toStdString();
    PerOgniEntita(vista, [](const QJsonObject& v, int riga) {
        const InfoEntita& r = E(riga);
        if (v["tipo"] == "SPLINE") {
            ASSERT_EQ(r.Tipo, 'O');
            std::vector<Punto3> letti;
            for (const InfoEntita* vertice : Parti(riga))
                letti.push_back(Primo(*vertice));
            ASSERT_GE(letti.size(), 8u);
            ControllaSullaCurva(letti, v["punti"].toArray());
            return;
        }
        ASSERT_EQ(r.Tipo, 'H');
        ASSERT_GE(r.TipoLinea, 0);
        const InfoModelloTratteggio& modello = *StatoCAD.ListaTratteggi[r.TipoLinea];
        EXPECT_EQ(modello.Nome, v["modello"].toString());
        EXPECT_TRUE(modello.DalDisegno);
        EXPECT_EQ(r.Misura, v["scala"].toDouble());
        EXPECT_NEAR(r.Angolo1, v["angolo"].toDouble() * std::numbers::pi / 180, 1e-12);
        const std::vector<LineaModelloNelDisegno> linee =
            LineeModelloNelDisegno(riga, StatoCAD.ListaEntita);
        const QJsonArray attese = v["linee"].toArray();
        ASSERT_EQ(linee.size(), static_cast<size_t>(attese.size()));
        for (size_t k = 0; k < linee.size(); ++k) {
            const QJsonArray a = attese[static_cast<qsizetype>(k)].toArray();
            const LineaModelloNelDisegno& l = linee[k];
            EXPECT_LT(DifferenzaAngoli(l.Angolo * 180 / std::numbers::pi, a[0].toDouble()), 1e-6);
            EXPECT_NEAR(l.BaseX, a[1].toDouble(), Tolleranza);
            EXPECT_NEAR(l.BaseY, a[2].toDouble(), Tolleranza);
            EXPECT_NEAR(l.PassoX, a[3].toDouble(), Tolleranza);
            EXPECT_NEAR(l.PassoY, a[4].toDouble(), Tolleranza);
            const QJsonArray trattini = a[5].toArray();
            ASSERT_EQ(l.Trattini.size(), static_cast<size_t>(trattini.size()));
            for (size_t t = 0; t < l.Trattini.size(); ++t)
                EXPECT_NEAR(l.Trattini[t], trattini[static_cast<qsizetype>(t)].toDouble(),
                            Tolleranza);
        }
        // The dashes drawn are ezdxf's, one for one. ezdxf leaves out a dot that falls where
        // a dash begins at the end of the first period of a stroke; we draw it.
        const std::vector<std::pair<Punto3, Punto3>> nostri = SegmentiTratteggio(riga);
        const QJsonArray suoi = v["segmenti"].toArray();
        ASSERT_GT(suoi.size(), 10);
        const auto suo = [&](const Punto3& a, const Punto3& b) {
            return std::any_of(suoi.begin(), suoi.end(), [&](const QJsonValue& s) {
                return StessiEstremi(a, b, Punto(s.toArray()[0]), Punto(s.toArray()[1]));
            });
        };
        for (const QJsonValue& s : suoi) {
            const Punto3 a = Punto(s.toArray()[0]), b = Punto(s.toArray()[1]);
            EXPECT_TRUE(
                std::any_of(nostri.begin(), nostri.end(),
                            [&](const auto& n) { return StessiEstremi(n.first, n.second, a, b); }))
                << a << b;
        }
        for (const auto& [a, b] : nostri) {
            if (suo(a, b))
                continue;
            EXPECT_TRUE(Vicini(a, b)) << a << b;
            EXPECT_TRUE(std::any_of(nostri.begin(), nostri.end(), [&](const auto& n) {
                return !Vicini(n.first, n.second) && (Vicini(n.first, a) || Vicini(n.second, a));
            })) << a;
        }
    });
}

// A TEXT aligned elsewhere than the left end of its base line stands at its alignment point:
// centred, right, middle, top and bottom texts are placed so that, as drawn, that point is
// where the alignment puts it; aligned and fitted ones run from their first point to the
// alignment point.
TEST_P(LetturaEsterniTest, TestiAllineatiAlPuntoDiAllineamento) {
    const QJsonArray vista = Apri("esterno_testi_allineati.dxf")["entita"].toArray();
    PerOgniEntita(vista, [](const QJsonObject& v, int riga) {
        const InfoEntita& r = E(riga);
        SCOPED_TRACE(v["testo"].toString().toStdString());
        ASSERT_EQ(r.Tipo, 'T');
        const int orizzontale = v["allineamento"].toArray()[0].toInt();
        const int verticale = v["allineamento"].toArray()[1].toInt();
        const Punto3 punto = Punto(v["punto_allineamento"]);
        const MisuraRiga misura =
            MisuraRigaTesto(r.Testo, static_cast<int>(r.TipoLinea), r.Misura, r.Fattore);
        ASSERT_GT(misura.Larghezza, 0);
        const double c = std::cos(r.Angolo1), s = std::sin(r.Angolo1);
        const auto lungo = [&](double a, double su) {
            return Punto3{r.X1 + a * c - su * s, r.Y1 + a * s + su * c, r.Z1};
        };
        if (orizzontale == 3 || orizzontale == 5) {
            EXPECT_TRUE(Vicini(Primo(r), Punto(v["inserimento"]))) << Primo(r);
            EXPECT_TRUE(Vicini(lungo(misura.Larghezza, 0), punto)) << lungo(misura.Larghezza, 0);
            // Aligned: the height made to fit; fitted: the width, the height as it was.
            EXPECT_EQ(std::abs(r.Misura - v["altezza"].toDouble()) < 1e-9, orizzontale == 5);
            return;
        }
        EXPECT_LT(DifferenzaAngoli(r.Angolo1 * 180 / std::numbers::pi, v["rotazione"].toDouble()),
                  1e-9);
        EXPECT_NEAR(r.Misura, v["altezza"].toDouble(), 1e-12);
        const double a = orizzontale == 1 || orizzontale == 4 ? misura.Larghezza / 2
                         : orizzontale == 2                   ? misura.Larghezza
                                                              : 0;
        const double su = orizzontale == 4 ? r.Misura / 2
                          : verticale == 1 ? -misura.Discesa
                          : verticale == 2 ? r.Misura / 2
                          : verticale == 3 ? r.Misura
                                           : 0;
        EXPECT_TRUE(Vicini(lungo(a, su), punto)) << lungo(a, su) << punto;
    });
}

// Saved in version 2000, a drawing read from another program keeps for ezdxf what it had:
// its dimensions, leaders, hatches and solids, the hatches' patterns by name, and its dimension
// styles; the file is read without an error or a repair. Saved again in the program's own
// dialect and opened, the drawing has the same entities, patterns and pattern lines.
TEST_P(LetturaEsterniTest, SalvatiInVersione2000ComeLOriginale) {
    const auto conteggi = [](const QJsonObject& vista) {
        QStringList tipi;
        const QJsonObject c = vista["conteggi"].toObject();
        for (const char* tipo : {"DIMENSION", "LEADER", "HATCH", "SOLID"})
            tipi << QString("%1 %2").arg(tipo).arg(c[tipo].toInt());
        QStringList modelli;
        for (const QJsonValue& e : vista["entita"].toArray())
            if (e.toObject()["tipo"] == "HATCH")
                modelli << e.toObject()["modello"].toString();
        return tipi.join(", ") + " / " + modelli.join(", ");
    };
    const auto teste = [] {
        QStringList elenco;
        for (int riga : Teste()) {
            const InfoEntita& r = E(riga);
            QString voce(r.Tipo);
            voce += QString::number(r.Flag);
            if (r.Tipo == 'H' && r.TipoLinea >= 0)
                voce += StatoCAD.ListaTratteggi[r.TipoLinea]->Nome;
            elenco << voce;
        }
        return elenco;
    };
    for (const char* nome :
         {"esterno_quote.dxf", "esterno_modelli.dxf", "esterno_curve_tratteggi.dxf"}) {
        SCOPED_TRACE(nome);
        const QJsonObject originale = Apri(nome);
        const QStringList letti = teste();
        std::vector<std::vector<LineaModelloNelDisegno>> linee;
        for (int riga : Teste())
            if (E(riga).Tipo == 'H')
                linee.push_back(LineeModelloNelDisegno(riga, StatoCAD.ListaEntita));
        EXPECT_EQ(conteggi(SalvaInVersione2000("salvato2000.dxf")), conteggi(originale));
        const QStringList valida =
            QString::fromUtf8(
                EseguiScriptDati("valida_dxf.py", {CartellaProgramma + "salvato2000.dxf"}))
                .split('\t');
        ASSERT_GE(valida.size(), 5) << valida.join('\t').toStdString();
        EXPECT_EQ(valida[1], "0") << valida.join('\t').toStdString();
        EXPECT_TRUE(valida[3].isEmpty()) << valida.join('\t').toStdString();

        const QString nativo = CartellaProgramma + "nativo.dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(nativo, 0, 9, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        ASSERT_TRUE(LeggiFileDXF(0, nativo, errore)) << errore.toStdString();
        EXPECT_EQ(teste(), letti);
        size_t h = 0;
        for (int riga : Teste()) {
            if (E(riga).Tipo != 'H')
                continue;
            const std::vector<LineaModelloNelDisegno> ora =
                LineeModelloNelDisegno(riga, StatoCAD.ListaEntita);
            ASSERT_LT(h, linee.size());
            ASSERT_EQ(ora.size(), linee[h].size());
            for (size_t k = 0; k < ora.size(); ++k) {
                EXPECT_NEAR(ora[k].BaseX, linee[h][k].BaseX, Tolleranza);
                EXPECT_NEAR(ora[k].BaseY, linee[h][k].BaseY, Tolleranza);
                EXPECT_NEAR(ora[k].PassoX, linee[h][k].PassoX, Tolleranza);
                EXPECT_NEAR(ora[k].PassoY, linee[h][k].PassoY, Tolleranza);
            }
            ++h;
        }
    }
}

// A dimension moved in the drawing is written where it now stands: the definition points
// ezdxf reads and the lines of its block move with it. A leader copied is a leader too, its
// vertices where the copy stands.
TEST_P(LetturaEsterniTest, QuotaSpostataEDirettriceCopiataScritteDoveStanno) {
    const QJsonObject originale = Apri("esterno_quote.dxf");
    const int quota = Teste().front();
    ASSERT_EQ(E(quota).Flag, InserimentoQuotaDXF);
    RisposteDelTipo('K').Sposta(quota, FineEntita(quota), Spostamento{100, 50, 0});
    int direttrice = 0;
    for (int riga : Teste())
        if (E(riga).Flag == InserimentoDirettriceDXF) {
            direttrice = riga;
            break;
        }
    RisposteDelTipo('K').Duplica(direttrice, FineEntita(direttrice),
                                 Copia{204, 1, Spostamento{0, -20, 0}});
    const QJsonObject riletto = SalvaInVersione2000("spostata.dxf");
    EXPECT_EQ(riletto["conteggi"].toObject()["LEADER"].toInt(), 3);
    const auto vertici = [](const QJsonObject& vista) {
        QList<Punto3> primi;
        for (const QJsonValue& e : vista["entita"].toArray())
            if (e.toObject()["tipo"] == "LEADER")
                primi << Punto(e.toObject()["punti"].toArray()[0]);
        return primi;
    };
    const QList<Punto3> prima = vertici(originale), dopo = vertici(riletto);
    ASSERT_EQ(dopo.size(), 3);
    EXPECT_TRUE(Vicini(dopo.last(), {prima[0].X, prima[0].Y - 20, prima[0].Z})) << dopo.last();
    const QJsonObject quotaPrima = originale["entita"].toArray()[0].toObject();
    QJsonObject quotaDopo;
    for (const QJsonValue& e : riletto["entita"].toArray())
        if (e.toObject()["tipo"] == "DIMENSION") {
            quotaDopo = e.toObject();
            break;
        }
    ASSERT_EQ(quotaDopo["tipo"], "DIMENSION");
    const auto spostato = [](Punto3 p) { return Punto3{p.X + 100, p.Y + 50, p.Z}; };
    EXPECT_TRUE(Vicini(Punto(quotaDopo["punto_definizione"]),
                       spostato(Punto(quotaPrima["punto_definizione"]))));
    const QJsonArray lineePrima = quotaPrima["parti"].toArray(),
                     lineeDopo = quotaDopo["parti"].toArray();
    ASSERT_EQ(lineeDopo.size(), lineePrima.size());
    const QJsonArray a = lineePrima[0].toObject()["punti"].toArray();
    const QJsonArray b = lineeDopo[0].toObject()["punti"].toArray();
    EXPECT_TRUE(Vicini(Punto(b[0]), spostato(Punto(a[0]))));
}

namespace {

class CorpusEsterniTest : public TestConDisegno, public ::testing::WithParamInterface<LatoSoglia> {
  protected:
    const SogliaRegistrazione Soglia{GetParam()};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Soglia, CorpusEsterniTest, ::testing::ValuesIn(LatiSoglia),
                         NomeLatoSoglia);

// Every drawing of other programs that the tests hold opens and records its display list, on
// one thread and on several.
TEST_P(CorpusEsterniTest, OgniDisegnoSiApreESiRegistra) {
    const QFileInfoList disegni =
        QDir(FileDatiTest(QString())).entryInfoList({"esterno_*.dxf"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(disegni.isEmpty());
    for (const QFileInfo& disegno : disegni) {
        SCOPED_TRACE(disegno.fileName().toStdString());
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, disegno.filePath(), errore)) << errore.toStdString();
        EXPECT_FALSE(RegistraDalLato(GetParam()).Lista.isEmpty());
    }
}

namespace {

// The sheet of the large drawings of tools/genera_dxf_esterni.py.
constexpr double EstFoglio = 1512000, NordFoglio = 5034000;

} // namespace

// Drawings of 9,000 surveyed points, so that the program records their display list on several
// threads, each with one insert of a block holding a filled area: a dimension's closed filled
// arrows, a SOLID, a solid hatch, a SOLID in a block inserted by a block. Each opens, its list
// is the one a single thread records, and its fill is drawn in the red of its layer.
TEST_F(TestConDisegno, DisegniDiNovemilaPuntiConRiempimentiInUnBlocco) {
    const struct {
        const char* File;
        double E, N; // a point inside the fill
    } casi[] = {
        {"esterno_9000_quota.dxf", EstFoglio + 1.5, NordFoglio - 10},
        {"esterno_9000_solido.dxf", EstFoglio + 53, NordFoglio + 61},
        {"esterno_9000_tratteggio.dxf", EstFoglio + 53, NordFoglio + 61},
        {"esterno_9000_annidato.dxf", EstFoglio + 53, NordFoglio + 61},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.File);
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest(caso.File), errore)) << errore.toStdString();
        ASSERT_GT(StatoCAD.ListaEntita.size(), 9000u);
        // Twenty pixels a unit round the point.
        PreparaVista(200, 160, 0.05, caso.E - 5, caso.N - 4);
        StatoCAD.ModoVisualizzazione = 1;
        const Registrazione programma = RegistraABlocchi();
        const Registrazione unFilo = RegistraABlocchi(0);
        EXPECT_EQ(programma.Lista, unFilo.Lista) << PrimaDifferenza(unFilo.Lista, programma.Lista);
        EXPECT_EQ(programma.Immagine, unFilo.Immagine);
        EXPECT_EQ(programma.Immagine.pixel(100, 159 - 80), qRgb(255, 0, 0));
    }
}

// The extents of drawings of other programs are those ezdxf's bbox module measures: the parts
// of dimensions, leaders and inserts (turned, scaled, nested) where they are placed, never the
// insertion point at the origin of a dimension's block, nor a title block in paper space. On
// the national grid, where an origin taken in would make the sheet a dot, Zoom tutto fills the
// image with the drawing. (Each edge of these drawings is a line or a fill: a text's box
// depends on the font each program measures it with.)
TEST_P(LetturaEsterniTest, EstensioneComeNelBboxDiEzdxf) {
    for (const char* nome :
         {"esterno_griglia_quote.dxf", "esterno_9000_solido.dxf", "esterno_9000_tratteggio.dxf",
          "esterno_9000_annidato.dxf", "esterno_blocco_layer0.dxf", "esterno_punto_base.dxf",
          "esterno_mtext_incorporato.dxf", "esterno_spazio_carta.dxf",
          "esterno_spazio_carta_r12.dxf"}) {
        SCOPED_TRACE(nome);
        Leggi(nome);
        const QJsonObject bbox =
            QJsonDocument::fromJson(UscitaScript("estensione_ezdxf.py", nome)).object();
        const Punto3 minimo = Punto(bbox["min"]), massimo = Punto(bbox["max"]);
        const double misura = std::max(massimo.X - minimo.X, massimo.Y - minimo.Y);
        ASSERT_GT(misura, 0);
        CalcolaEstensioneTotale();
        EXPECT_NEAR(StatoCAD.EstensioneMinX, minimo.X, 1e-6 * misura);
        EXPECT_NEAR(StatoCAD.EstensioneMinY, minimo.Y, 1e-6 * misura);
        EXPECT_NEAR(StatoCAD.EstensioneMaxX, massimo.X, 1e-6 * misura);
        EXPECT_NEAR(StatoCAD.EstensioneMaxY, massimo.Y, 1e-6 * misura);

        constexpr int larghezza = 400, altezza = 300;
        PreparaVista(larghezza, altezza, 1);
        StatoCAD.ModoVisualizzazione = 1;
        EseguiZoomTutto();
        int sinistra = larghezza, destra = -1, alto = altezza, basso = -1;
        for (int y = 0; y < altezza; ++y)
            for (int x = 0; x < larghezza; ++x)
                if (StatoCAD.ImmagineDisegno.pixel(x, y) != qRgb(0, 0, 0)) {
                    sinistra = std::min(sinistra, x), destra = std::max(destra, x);
                    alto = std::min(alto, y), basso = std::max(basso, y);
                }
        EXPECT_TRUE(destra - sinistra > 0.9 * larghezza || basso - alto > 0.9 * altezza)
            << "disegno da " << sinistra << "," << alto << " a " << destra << "," << basso;
    }
}

// The extents of each entity of drawings of other programs, one by one, are those ezdxf's bbox
// module measures: inserts of blocks whose base point stands on the national grid, turned,
// scaled, mirrored, unevenly scaled and nested, each placed by its base point; an insert of an
// empty block measures nothing. A multiline text (whose box depends on the font each program
// measures it with) stands at its attachment point with its own height and direction, never
// those of the embedded object that follows its groups, and its lines are as far apart as
// ezdxf's text layout sets them: 5/3 of the height times the line spacing factor.
TEST_P(LetturaEsterniTest, EstensioneDiOgniEntitaComeNelBboxDiEzdxf) {
    for (const char* nome : {"esterno_punto_base.dxf", "esterno_mtext_incorporato.dxf",
                             "esterno_mtext_interlinea.dxf"}) {
        SCOPED_TRACE(nome);
        Leggi(nome);
        const QJsonArray entita =
            QJsonDocument::fromJson(UscitaScript("estensioni_entita_ezdxf.py", nome))
                .object()["entita"]
                .toArray();
        const Punto3 primo = Punto(entita[0].toObject()["min"]);
        const Punto3 ultimo = Punto(entita[0].toObject()["max"]);
        const double misura = std::max(ultimo.X - primo.X, ultimo.Y - primo.Y);
        PerOgniEntita(entita, [&](const QJsonObject& v, int riga) {
            const InfoEntita& e = E(riga);
            if (v["min"].isNull()) {
                ASSERT_NE(RisposteDelTipo(e.Tipo).SenzaIngombro, nullptr);
                EXPECT_TRUE(RisposteDelTipo(e.Tipo).SenzaIngombro(riga));
                return;
            }
            if (v["tipo"] == QStringLiteral("MTEXT")) {
                ControllaTestoMultiplo(riga, v);
                return;
            }
            EstensioneTipoRegistrato(riga, 1);
            const Punto3 minimo = Punto(v["min"]), massimo = Punto(v["max"]);
            EXPECT_NEAR(StatoCAD.EstensioneMinX, minimo.X, 1e-6 * misura);
            EXPECT_NEAR(StatoCAD.EstensioneMinY, minimo.Y, 1e-6 * misura);
            EXPECT_NEAR(StatoCAD.EstensioneMaxX, massimo.X, 1e-6 * misura);
            EXPECT_NEAR(StatoCAD.EstensioneMaxY, massimo.Y, 1e-6 * misura);
        });
    }
}

namespace {

// Every line of an insert's parts in ezdxf's view, those of nested inserts included unless
// `soloProprie`.
void LineeDelleParti(const QJsonArray& parti, std::vector<std::pair<Punto3, Punto3>>& linee,
                     bool soloProprie = false) {
    for (const QJsonValue& valore : parti) {
        const QJsonObject parte = valore.toObject();
        if (parte["tipo"] == QStringLiteral("LINE"))
            linee.emplace_back(Punto(parte["punti"][0]), Punto(parte["punti"][1]));
        if (!soloProprie)
            LineeDelleParti(parte["parti"].toArray(), linee);
    }
}

} // namespace

// Texts on the national grid in planes other than the plan, seen from below, in tilted planes
// and in a tilted plane seen from below, and texts written backwards, upside down and both
// (their generation flags), stand in plan as ezdxf's object system and flags place them.
TEST_P(LetturaEsterniTest, TestiInSistemiInclinatiESpecchiatiComeInPianta) {
    const char* nome = "esterno_testi_ocs.dxf";
    Leggi(nome);
    const QJsonArray testi = TestiInPianta(nome);
    ASSERT_EQ(testi.size(), 8);
    qsizetype k = 0;
    for (const int riga : Teste()) {
        const InfoEntita& r = E(riga);
        if (r.Tipo != 'T')
            continue;
        ASSERT_LT(k, testi.size());
        const QJsonObject v = testi[k++].toObject();
        SCOPED_TRACE(v["testo"].toString().toStdString());
        EXPECT_EQ(r.Testo, v["testo"].toString());
        ControllaTestoInPianta(r, v);
    }
    EXPECT_EQ(k, testi.size());
}

// An insert whose block has its base point elsewhere than the origin places that point on its
// insertion point, turned, scaled and mirrored, nested blocks each by their own: a click on a
// line of it where ezdxf places the line picks it, one where the base point left out would put
// it does not; exploded, its parts hold the box ezdxf measures; saved, ezdxf finds its lines
// where it found them in the file the program read.
TEST_P(LetturaEsterniTest, InserimentiPiazzatiDalPuntoBaseDelBlocco) {
    const char* nome = "esterno_punto_base.dxf";
    const QJsonArray vista = Apri(nome)["entita"].toArray();
    const QJsonArray estensioni =
        QJsonDocument::fromJson(UscitaScript("estensioni_entita_ezdxf.py", nome))
            .object()["entita"]
            .toArray();
    const std::vector<int> teste = Teste();
    ASSERT_EQ(teste.size(), static_cast<size_t>(vista.size()));
    std::vector<std::pair<Punto3, Punto3>> tutteLeLinee;
    int inserimenti = 0;
    for (qsizetype i = 0; i < vista.size(); ++i) {
        const QJsonObject v = vista[i].toObject();
        const QJsonObject bbox = estensioni[i].toObject();
        if (v["tipo"] != QStringLiteral("INSERT") || bbox["min"].isNull())
            continue;
        SCOPED_TRACE(i);
        ++inserimenti;
        const InfoEntita k = E(teste[static_cast<size_t>(i)]);
        const InfoEntita& definizione = *StatoCAD.ListaBlocchi[CercaBlocco(k.Testo)];
        // A click picks an insert by its own parts (those of nested inserts are not looked at).
        std::vector<std::pair<Punto3, Punto3>> proprie, linee;
        LineeDelleParti(v["parti"].toArray(), proprie, true);
        LineeDelleParti(v["parti"].toArray(), linee);
        ASSERT_FALSE(proprie.empty());
        for (const auto& [a, b] : proprie) {
            const double x = (a.X + b.X) / 2, y = (a.Y + b.Y) / 2;
            EXPECT_TRUE(ControllaSelezioneBlocco(SelezionePunto, k.Testo, k.X1, k.Y1, k.Z1, k.X2,
                                                 k.Y2, k.Z2, k.Angolo1, x, y, 0, 0, 0.01))
                << x << "," << y;
            EXPECT_FALSE(ControllaSelezioneBlocco(SelezionePunto, k.Testo, k.X1, k.Y1, k.Z1, k.X2,
                                                  k.Y2, k.Z2, k.Angolo1, x + definizione.X1,
                                                  y + definizione.Y1, 0, 0, 0.01));
        }
        tutteLeLinee.insert(tutteLeLinee.end(), linee.begin(), linee.end());
        // Exploded, its parts measure what ezdxf measures of the insert.
        const size_t prima = StatoCAD.ListaEntita.size();
        DisegnaBlocco(k.Testo, static_cast<int>(k.Layer), static_cast<int>(k.Colore),
                      PiazzamentoDi(k), 0, ' ', 0, 0, nullptr);
        int contatore = 0;
        for (size_t r = prima; r < StatoCAD.ListaEntita.size(); ++r)
            if (E(static_cast<int>(r)).Ruolo == 'E')
                EstensioneTipoRegistrato(static_cast<int>(r), ++contatore);
        ASSERT_GT(contatore, 0);
        const Punto3 minimo = Punto(bbox["min"]), massimo = Punto(bbox["max"]);
        EXPECT_NEAR(StatoCAD.EstensioneMinX, minimo.X, Tolleranza);
        EXPECT_NEAR(StatoCAD.EstensioneMinY, minimo.Y, Tolleranza);
        EXPECT_NEAR(StatoCAD.EstensioneMaxX, massimo.X, Tolleranza);
        EXPECT_NEAR(StatoCAD.EstensioneMaxY, massimo.Y, Tolleranza);
        StatoCAD.ListaEntita.resize(prima);
    }
    EXPECT_EQ(inserimenti, 5);

    // Saved, every line of every insert stands where the file had it.
    std::vector<std::pair<Punto3, Punto3>> salvate;
    for (const QJsonValue& e : SalvaInVersione2000("punto_base.dxf")["entita"].toArray())
        LineeDelleParti(e.toObject()["parti"].toArray(), salvate);
    ASSERT_EQ(salvate.size(), tutteLeLinee.size());
    for (size_t i = 0; i < salvate.size(); ++i) {
        EXPECT_TRUE(Vicini(salvate[i].first, tutteLeLinee[i].first)) << i << salvate[i].first;
        EXPECT_TRUE(Vicini(salvate[i].second, tutteLeLinee[i].second)) << i;
    }
}

// Five-line multiline texts in a TrueType style, at line spacing 1.0 and 1.5, are drawn with
// their lines 5/3 of the height apart times the factor, as other programs draw them: the first
// lines' tops on the same row, the last line of the second 4 x 5/3 x 2.5 x 0.5 units lower, the
// first as tall as its four pitches and its capitals.
TEST_P(LetturaEsterniTest, TestoMultiploInTrueTypeConLeRigheDistanziate) {
    Leggi("esterno_mtext_interlinea.dxf");
    constexpr double PixelPerUnita = 10, Altezza = 2.5, Passo = 5.0 / 3.0 * Altezza;
    PreparaVista(1000, 600, 1 / PixelPerUnita);
    StatoCAD.ModoVisualizzazione = 1;
    const QImage immagine = RegistraABlocchi().Immagine;
    // The rows of ink between the columns, inside the frame.
    const auto inchiostro = [&immagine](int da, int a) {
        int primo = immagine.height(), ultimo = -1;
        for (int y = 5; y < immagine.height() - 5; ++y)
            for (int x = da; x < a; ++x)
                if (immagine.pixel(x, y) != qRgb(0, 0, 0)) {
                    primo = std::min(primo, y), ultimo = std::max(ultimo, y);
                    break;
                }
        return std::pair{primo, ultimo};
    };
    const auto [cima1, fondo1] = inchiostro(95, 300);
    const auto [cima15, fondo15] = inchiostro(595, 800);
    ASSERT_GE(fondo1, 0);
    ASSERT_GE(fondo15, 0);
    EXPECT_NEAR(cima1, 100, 2);
    EXPECT_NEAR(cima15, cima1, 1);
    EXPECT_NEAR(fondo15 - fondo1, 4 * Passo * 0.5 * PixelPerUnita, 3);
    EXPECT_GE(fondo1 - cima1, (4 * Passo + Altezza) * PixelPerUnita - 3);
}

// Dimensions whose file gives no block are drawn from their definition points and their style
// ("METRICO": two decimals, a decimal comma, trailing zeros dropped): each one's arrows where
// ezdxf's rendering puts them, and the value measured as the style writes it, its own text
// ("L=<> m") around it; a save gives each its block.
TEST_P(LetturaEsterniTest, QuoteSenzaBloccoDisegnateDaiPuntiEDalloStile) {
    Apri("esterno_quote_senza_blocco.dxf");
    EXPECT_TRUE(Ui.Righe.filter("non lette").isEmpty()) << Ui.Righe.join('\n').toStdString();
    const QJsonArray frecce =
        QJsonDocument::fromJson(EseguiScriptDati("frecce_quote_ezdxf.py",
                                                 {FileDatiTest("esterno_quote_senza_blocco.dxf")}))
            .array();
    const QStringList testi = {"10,25",
                               "3",
                               QString::fromUtf8("14,14"),
                               QString::fromUtf8("57,99°"),
                               QString::fromUtf8("53,13°"),
                               "R5",
                               QString::fromUtf8("Ø8"),
                               "110",
                               "L=7,5 m"};
    const std::vector<int> teste = Teste();
    ASSERT_EQ(teste.size(), static_cast<size_t>(testi.size()));
    ASSERT_EQ(frecce.size(), testi.size());
    for (size_t i = 0; i < teste.size(); ++i) {
        const InfoEntita& quota = E(teste[i]);
        SCOPED_TRACE(testi[static_cast<qsizetype>(i)].toStdString());
        ASSERT_EQ(quota.Tipo, 'K');
        EXPECT_EQ(quota.Flag, InserimentoQuotaDXF);
        const int blocco = CercaBlocco(quota.Testo);
        ASSERT_GE(blocco, 0);
        QStringList scritte;
        std::vector<Punto3> punte;
        for (int r = blocco + 1; r < FineDefinizioneBlocco(blocco); ++r) {
            const InfoEntita& parte = *StatoCAD.ListaBlocchi[r];
            if (parte.Ruolo == 'E' && parte.Tipo == 'T')
                scritte << TestoSenzaCambi(TestoMostrato(parte));
            if (parte.Ruolo == 'E' && parte.Tipo == 'R') {
                EXPECT_EQ(parte.Sottotipo, AreaDaSolidoDXF);
                punte.push_back(Primo(*StatoCAD.ListaBlocchi[r + 1]));
            }
        }
        EXPECT_EQ(scritte, QStringList{testi[static_cast<qsizetype>(i)]});
        const QJsonArray attese = frecce[static_cast<qsizetype>(i)].toArray();
        ASSERT_EQ(punte.size(), static_cast<size_t>(attese.size()));
        for (const QJsonValue& a : attese) {
            const Punto3 punta{a[0].toDouble(), a[1].toDouble(), 0};
            EXPECT_TRUE(std::any_of(punte.begin(), punte.end(), [&punta](const Punto3& p) {
                return Vicini(p, punta);
            })) << punta;
        }
    }
}
