// Drawings of other programs (tests/data/esterno_*.dxf, made with ezdxf by
// tools/genera_dxf_esterni.py) through the program and back out: opened, saved with F2 and with
// the shipped "DXF 2000" profile, and read by ezdxf's strict reader and by GDAL's ogrinfo.
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/kinds/CADBlocchi.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>

namespace {

QString Ogrinfo() {
    return QStandardPaths::findExecutable("ogrinfo");
}

// What GDAL's ogrinfo makes of a file: whether it opened it, its feature count and the errors
// it printed (its warnings aside: every 3DFACE draws one about its ring).
struct LetturaGdal {
    bool Aperto = false;
    int Elementi = -1;
    QString Errori;
};

LetturaGdal LeggiConGdal(const QString& file) {
    QProcess ogr;
    ogr.start(Ogrinfo(), {"-ro", "-al", "-so", file});
    LetturaGdal lettura;
    if (!ogr.waitForFinished(60000))
        return lettura;
    const QString uscita = QString::fromUtf8(ogr.readAllStandardOutput());
    for (const QString& riga : QString::fromUtf8(ogr.readAllStandardError()).split('\n'))
        if (riga.startsWith("ERROR"))
            lettura.Errori += riga + '\n';
    lettura.Aperto = ogr.exitStatus() == QProcess::NormalExit && ogr.exitCode() == 0;
    const QRegularExpressionMatch conteggio =
        QRegularExpression("Feature Count: (\\d+)").match(uscita);
    if (conteggio.hasMatch())
        lettura.Elementi = conteggio.captured(1).toInt();
    return lettura;
}

// The kinds the reading left out, as its message line names them.
QStringList NonLette(const QStringList& righe) {
    QStringList tipi;
    for (const QString& riga : righe)
        if (riga.startsWith("Entita' non lette: "))
            for (const QString& voce : riga.mid(19).split(", "))
                tipi << voce.section(' ', 0, 0);
    return tipi;
}

std::string Json(const QJsonValue& valore) {
    return QJsonDocument(valore.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

class GiroEsterniTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        if (!EzdxfPresente() || Ogrinfo().isEmpty())
            GTEST_SKIP() << "python3-ezdxf o gdal-bin (ogrinfo) non installati: ./zov li installa";
        ASSERT_TRUE(QFile::copy(FileDistribuito("CAD.INI"), CartellaProgramma + "CAD.INI"));
    }

    // A copy of the file of tests/data under another name in the program folder.
    QString Copia(const QString& nome, const QString& prefisso) {
        const QString copia = CartellaProgramma + prefisso + nome;
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(FileDatiTest(nome), copia));
        return copia;
    }
};

// The files in this many groups, each a test of its own, so that the test program's processes
// check them side by side: in one test they held up the end of the run.
constexpr int GruppiGiro = 3;

class GiroEsterniGruppoTest : public GiroEsterniTest, public ::testing::WithParamInterface<int> {};

} // namespace

// Every file opened and saved with F2, in the version it came in, and with the shipped "DXF
// 2000" profile: ezdxf's strict reader takes each save without an error or a repair, and finds
// in it, kind by kind, the entities of the original that the program reads (hatches,
// dimensions, leaders, solids, traces, splines and multiline texts included; the faces of
// meshes as 3-D faces, circles in tilted planes as polylines of their chords); GDAL's ogrinfo
// opens each without an error and finds at least the features it found in the original (more
// where the original held what it cannot read: splines by fit points alone, which a save
// gives their control points too). Blocks named in mixed case keep their inserts and
// attributes in GDAL, which finds a block only by the spelling of its definition; the hatches
// of a file of version 14 stay HATCH. Each save of version 2000 or later holds what ezdxf's
// new document of its version holds (tests/data/struttura_dxf.py).
TEST_P(GiroEsterniGruppoTest, SalvatiConF2EConIlProfiloDXF2000ComeGliOriginali) {
    const QStringList tutti = QFileInfo(FileDatiTest("esterno_r12.dxf"))
                                  .dir()
                                  .entryList({"esterno_*.dxf"}, QDir::Files, QDir::Name);
    QStringList nomi;
    for (qsizetype k = GetParam(); k < tutti.size(); k += GruppiGiro)
        nomi << tutti[k];
    ASSERT_FALSE(nomi.isEmpty());
    const ProfiloEsportazione profilo = LeggiProfiloEsportazione(1);
    ASSERT_EQ(profilo.Nome, "DXF 2000");
    QStringList coppie;
    QHash<QString, QStringList> nonLette;
    QHash<QString, QString> originali;
    for (const QString& nome : nomi) {
        SCOPED_TRACE(nome.toStdString());
        const QString f2 = Copia(nome, "f2_");
        Ui.Righe.clear();
        CaricaFileDisegno(f2, true);
        ASSERT_EQ(StatoCAD.FileDisegno, f2) << Ui.Righe.join('\n').toStdString();
        StatoCAD.DisegnoModificato = true;
        ASSERT_TRUE(SalvaDisegno());
        const QString dxf2000 = CartellaProgramma + "p2000_" + nome;
        ASSERT_TRUE(ScriviDisegnoSuFile(dxf2000, 0, DecimaliDisegnoDXF,
                                        OpzioniDaProfilo(false, profilo.Valori)));
        for (const QString& salvato : {f2, dxf2000}) {
            coppie << FileDatiTest(nome) << salvato;
            nonLette.insert(salvato, NonLette(Ui.Righe));
            originali.insert(salvato, FileDatiTest(nome));
        }
    }
    const QByteArray uscita = EseguiScriptDati("giro_dxf.py", coppie);
    const QJsonArray esiti = QJsonDocument::fromJson(uscita).array();
    ASSERT_EQ(esiti.size(), coppie.size() / 2) << uscita.toStdString();
    QHash<QString, LetturaGdal> primeLetture;
    for (const QJsonValue& valore : esiti) {
        const QJsonObject esito = valore.toObject();
        const QString salvato = esito["salvato"].toString();
        SCOPED_TRACE(QFileInfo(salvato).fileName().toStdString());
        const QJsonObject valida = esito["valida"].toObject();
        ASSERT_FALSE(valida.contains("errore")) << valida["errore"].toString().toStdString();
        EXPECT_EQ(valida["errori"].toInt(), 0)
            << QJsonDocument(valida["messaggi"].toArray()).toJson().toStdString();
        EXPECT_TRUE(valida["riparazioni"].toArray().isEmpty())
            << QJsonDocument(valida["riparazioni"].toArray()).toJson().toStdString();
        QJsonObject attesi = esito["attesi"].toObject();
        for (const QString& tipo : nonLette.value(salvato))
            attesi.remove(tipo);
        EXPECT_EQ(esito["salvati"].toObject(), attesi)
            << "salvati " << QJsonDocument(esito["salvati"].toObject()).toJson().toStdString()
            << "attesi " << QJsonDocument(attesi).toJson().toStdString();
        EXPECT_EQ(Json(esito["carta_salvati"]), Json(esito["carta_attesi"]));
        // F2 keeps the version; the profile writes 2000.
        const QJsonArray versioni = esito["versioni"].toArray();
        if (QFileInfo(salvato).fileName().startsWith("f2_")) {
            EXPECT_EQ(versioni[1], versioni[0]);
        } else {
            EXPECT_EQ(versioni[1].toString(), "AC1015");
            EXPECT_TRUE(esito.contains("struttura"));
        }
        EXPECT_TRUE(esito["struttura"].toArray().isEmpty())
            << QJsonDocument(esito["struttura"].toArray()).toJson().toStdString();
        // Each original read once, for both its saves.
        const QString originale = originali.value(salvato);
        if (!primeLetture.contains(originale))
            primeLetture.insert(originale, LeggiConGdal(originale));
        const LetturaGdal prima = primeLetture.value(originale);
        const LetturaGdal dopo = LeggiConGdal(salvato);
        EXPECT_TRUE(dopo.Aperto);
        EXPECT_TRUE(dopo.Errori.isEmpty()) << dopo.Errori.toStdString();
        EXPECT_GE(dopo.Elementi, prima.Elementi);
    }
}
INSTANTIATE_TEST_SUITE_P(Gruppi, GiroEsterniGruppoTest, ::testing::Range(0, GruppiGiro));

// A drawing of version 2000 from another program, opened and saved with F2; then, as after a
// restart of the program, the saved file opened again and saved with F2: the program knows of
// it only what the file itself says (its copy under a name it never read nor wrote stands for
// a process that never saw it), and its program folder is the fresh one of the test. Both
// saves keep, as ezdxf reads them, the version, the widths of the polylines' vertices, the
// line weights of entities and layers, the layer names in their own letters ("Confine di
// proprietà") and the multiline text with its place.
TEST_F(GiroEsterniTest, F2DopoUnRiavvioTieneVersioneLarghezzeSpessoriLayerEMText) {
    const QString primo = Copia("esterno_larghezze.dxf", "primo_");
    CaricaFileDisegno(primo, true);
    StatoCAD.DisegnoModificato = true;
    ASSERT_TRUE(SalvaDisegno());
    const QString riavvio = CartellaProgramma + "dopo_il_riavvio.dxf";
    ASSERT_TRUE(QFile::copy(primo, riavvio));
    InizializzaNuovoDisegno();
    CaricaFileDisegno(riavvio, true);
    ASSERT_EQ(StatoCAD.FileDisegno, riavvio);
    // The same drawing as read first: edits since are saved too.
    StatoCAD.DisegnoModificato = true;
    ASSERT_TRUE(SalvaDisegno());
    const QByteArray uscita = EseguiScriptDati(
        "giro_dxf.py", {"--dettagli", FileDatiTest("esterno_larghezze.dxf"), primo, riavvio});
    const QJsonArray dettagli = QJsonDocument::fromJson(uscita).array();
    ASSERT_EQ(dettagli.size(), 3) << uscita.toStdString();
    const QJsonObject originale = dettagli[0].toObject();
    EXPECT_EQ(originale["versione"], "AC1015");
    EXPECT_TRUE(originale["layer"].toObject().contains(QString::fromUtf8("Confine di proprietà")));
    for (qsizetype i = 1; i < dettagli.size(); ++i)
        EXPECT_EQ(dettagli[i].toObject(), originale)
            << i << ": " << QJsonDocument(dettagli[i].toObject()).toJson().toStdString();
}

namespace {

int Teste(const ListaInfoEntita& lista) {
    return static_cast<int>(
        std::count_if(lista.begin(), lista.end(), [](const auto& r) { return r->Ruolo == 'E'; }));
}

} // namespace

// A survey on the national grid in model space beside an A3 title block in paper space (a
// frame, lines, texts, an insert with attributes), in versions 2000 and 12: opened, the title
// block stays out of the model space, whose list holds the survey alone, yet in the drawing;
// saved with F2 and opened again, and saved once more, ezdxf finds in each save the survey in
// the model space and the title block in the paper space, as in the original, and GDAL,
// which reads the entities of the section that holds the paper space's too, as many features;
// the line type and the text style named in mixed case keep their spelling.
TEST_F(GiroEsterniTest, SpazioCartaConservatoDoveGliAltriLettoriLoCercano) {
    for (const char* nome : {"esterno_spazio_carta.dxf", "esterno_spazio_carta_r12.dxf"}) {
        SCOPED_TRACE(nome);
        const QString primo = Copia(nome, "carta_");
        const QString secondo = CartellaProgramma + "carta_di_nuovo_" + nome;
        QStringList coppie;
        for (const QString& file : {primo, secondo}) {
            if (file == secondo) {
                QFile::remove(secondo);
                ASSERT_TRUE(QFile::copy(primo, secondo));
            }
            CaricaFileDisegno(file, true);
            ASSERT_EQ(StatoCAD.FileDisegno, file);
            EXPECT_EQ(Teste(StatoCAD.ListaEntita), 4);
            EXPECT_EQ(Teste(StatoCAD.ListaSpazioCarta), 6);
            StatoCAD.DisegnoModificato = true;
            ASSERT_TRUE(SalvaDisegno());
            coppie << FileDatiTest(nome) << file;
        }
        const QByteArray uscita = EseguiScriptDati("giro_dxf.py", coppie);
        const QJsonArray esiti = QJsonDocument::fromJson(uscita).array();
        ASSERT_EQ(esiti.size(), 2) << uscita.toStdString();
        const LetturaGdal originale = LeggiConGdal(FileDatiTest(nome));
        ASSERT_GT(originale.Elementi, 0);
        for (const QJsonValue& valore : esiti) {
            const QJsonObject esito = valore.toObject();
            EXPECT_EQ(esito["valida"].toObject()["errori"].toInt(), 0);
            EXPECT_EQ(esito["versioni"].toArray()[1], esito["versioni"].toArray()[0]);
            // Version 2000: each title block entity owned by the paper space's block record.
            EXPECT_TRUE(esito["struttura"].toArray().isEmpty())
                << QJsonDocument(esito["struttura"].toArray()).toJson().toStdString();
            EXPECT_EQ(Json(esito["salvati"]), Json(esito["attesi"]));
            EXPECT_EQ(Json(esito["carta_salvati"]), Json(esito["carta_attesi"]));
            EXPECT_EQ(esito["carta_salvati"].toObject()["INSERT"].toInt(), 1);
            // The line type and the text style keep the spelling of their names.
            for (const auto& [tabella, nome] : {std::pair{"tipi_linea", "Confine_Lotto"},
                                                std::pair{"stili", "Testi_Cartiglio"}}) {
                EXPECT_TRUE(esito["nomi"].toObject()[tabella].toArray().contains(nome));
                EXPECT_TRUE(esito["nomi_salvati"].toObject()[tabella].toArray().contains(nome))
                    << Json(esito["nomi_salvati"]);
            }
            const LetturaGdal salvato = LeggiConGdal(esito["salvato"].toString());
            EXPECT_TRUE(salvato.Errori.isEmpty()) << salvato.Errori.toStdString();
            EXPECT_EQ(salvato.Elementi, originale.Elementi);
        }
    }
}

// What F2 keeps of each drawing of another program, entity by entity as ezdxf reads them:
// texts aligned as they were, at their alignment points (with their first point, aligned and
// fitted ones), multiline texts at their attachment points with their codes, the "%%" codes of
// texts, splines by their fit points, the widths and line weights, the layer names in their
// own letters and scripts, the definition points of dimensions, which their file gave
// without a block and the save gives one, the style overrides of dimensions and leaders
// (a leader's arrow twice the style's size, on a drawing at E 1,512,000 / N 5,034,000) and the
// arrow blocks the dimension styles name.
TEST_F(GiroEsterniTest, F2ConservaTestiAllineatiSplineQuoteELayer) {
    const char* nomi[] = {"esterno_testi_allineati.dxf",    "esterno_pianta_testi.dxf",
                          "esterno_spline_passaggio.dxf",   "esterno_mtext_codici.dxf",
                          "esterno_codici_testo.dxf",       "esterno_larghezze.dxf",
                          "esterno_quote_senza_blocco.dxf", "esterno_layer_greci.dxf",
                          "esterno_layer_cinesi.dxf",       "esterno_rilievo_nazionale.dxf",
                          "esterno_griglia_quote.dxf"};
    QStringList file;
    for (const char* nome : nomi) {
        const QString f2 = Copia(nome, "dettagli_");
        CaricaFileDisegno(f2, true);
        StatoCAD.DisegnoModificato = true;
        ASSERT_TRUE(SalvaDisegno()) << nome;
        file << FileDatiTest(nome) << f2;
    }
    const QByteArray uscita = EseguiScriptDati("giro_dxf.py", QStringList{"--dettagli"} + file);
    const QJsonArray dettagli = QJsonDocument::fromJson(uscita).array();
    ASSERT_EQ(dettagli.size(), file.size()) << uscita.toStdString();
    for (qsizetype i = 0; i < dettagli.size(); i += 2) {
        SCOPED_TRACE(QFileInfo(file[i]).fileName().toStdString());
        QJsonObject originale = dettagli[i].toObject(), salvato = dettagli[i + 1].toObject();
        // A dimension's block: the save gives one to those its file gave none.
        const auto senzaBlocchi = [](QJsonObject& disegno) {
            QJsonArray entita = disegno["entita"].toArray();
            for (qsizetype k = 0; k < entita.size(); ++k) {
                QJsonObject e = entita[k].toObject();
                e.remove("blocco");
                entita[k] = e;
            }
            disegno["entita"] = entita;
        };
        for (const QJsonValue& e : salvato["entita"].toArray())
            if (e.toObject()["tipo"] == "DIMENSION") {
                EXPECT_TRUE(e.toObject()["blocco"].toBool());
            }
        senzaBlocchi(originale);
        senzaBlocchi(salvato);
        const QJsonArray prima = originale["entita"].toArray(), dopo = salvato["entita"].toArray();
        EXPECT_EQ(salvato["versione"], originale["versione"]);
        EXPECT_EQ(salvato["layer"], originale["layer"]);
        EXPECT_EQ(Json(salvato["frecce"]), Json(originale["frecce"]));
        ASSERT_EQ(dopo.size(), prima.size());
        for (qsizetype k = 0; k < prima.size(); ++k)
            EXPECT_EQ(dopo[k], prima[k])
                << k << "\n"
                << QJsonDocument(dopo[k].toObject()).toJson().toStdString()
                << QJsonDocument(prima[k].toObject()).toJson().toStdString();
    }
}

// The arrow blocks of a dimension style (ticks, open arrows), which a file of version 2000 names
// by the handles of their block records, are still the style's after a save, and after the
// saved file is opened again in a fresh program and saved once more.
TEST_F(GiroEsterniTest, StiliQuotaConservanoLeFrecceInDueSalvataggi) {
    QStringList file;
    for (const char* nome : {"esterno_griglia_quote.dxf", "esterno_rilievo_nazionale.dxf"}) {
        const QString primo = Copia(nome, "frecce_");
        CaricaFileDisegno(primo, true);
        StatoCAD.DisegnoModificato = true;
        ASSERT_TRUE(SalvaDisegno()) << nome;
        const QString secondo = CartellaProgramma + "frecce_di_nuovo_" + nome;
        QFile::remove(secondo);
        ASSERT_TRUE(QFile::copy(primo, secondo));
        CaricaFileDisegno(secondo, true);
        StatoCAD.DisegnoModificato = true;
        ASSERT_TRUE(SalvaDisegno()) << nome;
        file << FileDatiTest(nome) << primo << secondo;
    }
    const QByteArray uscita = EseguiScriptDati("giro_dxf.py", QStringList{"--dettagli"} + file);
    const QJsonArray dettagli = QJsonDocument::fromJson(uscita).array();
    ASSERT_EQ(dettagli.size(), file.size()) << uscita.toStdString();
    for (qsizetype i = 0; i < dettagli.size(); ++i) {
        SCOPED_TRACE(file[i].toStdString());
        const QJsonObject frecce = dettagli[i].toObject()["frecce"].toObject();
        EXPECT_EQ(frecce["EZDXF"].toArray().at(0).toString(), "_ARCHTICK");
        EXPECT_EQ(frecce["EZ_RADIUS"].toArray().at(0).toString(), "_CLOSEDBLANK");
        EXPECT_EQ(Json(frecce), Json(dettagli[i - i % 3].toObject()["frecce"]));
    }
}

// A drawing of another program with every kind of entity, and one of blocks named in mixed
// case with attributes, nested, saved in each version from 2000 to 2018: each file holds
// what ezdxf's new document of its version holds, section by section and table by table,
// every record and entity with its owner and subclass markers; ezdxf's strict reader and its
// auditor take it whole, with the entities of the original. The save in version 12 stays as
// it was: no block records, no objects.
TEST_F(GiroEsterniTest, VersioniDal2000ConLaStrutturaDiUnDisegnoNuovo) {
    const int versioni[] = {5, 7, 10, 13, 14, 15};
    QStringList coppie;
    for (const char* nome : {"esterno_r2000.dxf", "esterno_blocchi_nomi_misti.dxf"}) {
        CaricaFileDisegno(Copia(nome, "struttura_"), true);
        for (const int versione : versioni) {
            std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
            opzioni[OpzioneDXF::AcadVer] = versione;
            const QString file = CartellaProgramma + QString("v%1_").arg(versione) + nome;
            QString errore;
            ASSERT_TRUE(ScriviFileDXF(file, 0, DecimaliDisegnoDXF, opzioni, errore))
                << errore.toStdString();
            coppie << FileDatiTest(nome) << file;
        }
        std::array<int, 15> r12 = OpzioniSalvataggioDXF;
        r12[OpzioneDXF::AcadVer] = 2;
        const QString file = CartellaProgramma + "r12_" + nome;
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(file, 0, DecimaliDisegnoDXF, r12, errore))
            << errore.toStdString();
        QFile letto(file);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        const QByteArray testo = letto.readAll();
        EXPECT_FALSE(testo.contains("BLOCK_RECORD") || testo.contains("OBJECTS") ||
                     testo.contains("AcDbEntity"));
    }
    const QByteArray uscita = EseguiScriptDati("giro_dxf.py", coppie);
    const QJsonArray esiti = QJsonDocument::fromJson(uscita).array();
    ASSERT_EQ(esiti.size(), coppie.size() / 2) << uscita.toStdString();
    for (const QJsonValue& valore : esiti) {
        const QJsonObject esito = valore.toObject();
        SCOPED_TRACE(QFileInfo(esito["salvato"].toString()).fileName().toStdString());
        const QJsonObject valida = esito["valida"].toObject();
        ASSERT_FALSE(valida.contains("errore")) << valida["errore"].toString().toStdString();
        EXPECT_EQ(valida["errori"].toInt(), 0)
            << QJsonDocument(valida["messaggi"].toArray()).toJson().toStdString();
        EXPECT_TRUE(valida["riparazioni"].toArray().isEmpty())
            << QJsonDocument(valida["riparazioni"].toArray()).toJson().toStdString();
        EXPECT_EQ(esito["salvati"].toObject(), esito["attesi"].toObject())
            << QJsonDocument(esito["salvati"].toObject()).toJson().toStdString();
        ASSERT_TRUE(esito.contains("struttura"));
        EXPECT_TRUE(esito["struttura"].toArray().isEmpty())
            << QJsonDocument(esito["struttura"].toArray()).toJson().toStdString();
    }
}
