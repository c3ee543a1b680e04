#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"
#include "support/Ezdxf.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString Ogrinfo() {
    return QStandardPaths::findExecutable("ogrinfo");
}

struct Profilo {
    QString Nome;
    std::array<int, 15> Opzioni;
    bool Cirillico = false; // over the drawing with names Windows-1252 cannot hold
};

// Files of every option set over the drawing that holds every kind, MTEXT and empty
// texts, every shipped line type and 24-bit colours: the native set, the autosave set,
// every other value of every option on its own and the profiles that CAD.INI ships; the
// native set and version 2007 again over the drawing with Cyrillic names.
class ValidazioneDXF : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        ASSERT_TRUE(QFile::copy(FileDistribuito("CAD.INI"), CartellaProgramma + "CAD.INI"));
    }

    std::vector<Profilo> Profili() const {
        std::vector<Profilo> profili{{"nativo", OpzioniSalvataggioDXF},
                                     {"autosalvataggio", OpzioniAutosalvataggioDXF}};
        const int valoriPerOpzione[15] = {2, 3, 2, 3, 4, 3, 4, 7, 4, 3, 16, 4, 2, 2, 3};
        for (int opzione = 0; opzione < 15; ++opzione)
            for (int valore = 0; valore < valoriPerOpzione[opzione]; ++valore) {
                if (valore == OpzioniSalvataggioDXF[opzione])
                    continue;
                std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
                opzioni[opzione] = valore;
                profili.push_back({QStringLiteral("o%1v%2").arg(opzione).arg(valore), opzioni});
            }
        const QStringList distribuiti = LeggiNomiProfiliEsportazione();
        EXPECT_EQ(distribuiti.size(), 2);
        for (qsizetype k = 0; k < distribuiti.size(); ++k)
            profili.push_back(
                {QStringLiteral("profilo%1").arg(k),
                 OpzioniDaProfilo(false, LeggiProfiloEsportazione(static_cast<int>(k)).Valori)});
        // Names in UTF-8, which the native set writes as version 2007 and the 2007 set as its
        // version asks. (Older versions write them in the code page that holds them: see
        // NomiFuoriWindows1252ConservatiInOgniVersione.)
        std::array<int, 15> versione2007 = OpzioniSalvataggioDXF;
        versione2007[OpzioneDXF::AcadVer] = 10;
        profili.push_back({"nativo-cirillico", OpzioniSalvataggioDXF, true});
        profili.push_back({"2007-cirillico", versione2007, true});
        return profili;
    }

    // Writes the files of the profiles; returns their names, in order.
    QStringList ScriviProfili(const std::vector<Profilo>& profili) {
        QStringList file;
        for (const bool cirillico : {false, true}) {
            InizializzaNuovoDisegno();
            PreparaDisegnoCompletoConTesti(cirillico);
            for (const Profilo& profilo : profili) {
                if (profilo.Cirillico != cirillico)
                    continue;
                const QString nome = CartellaProgramma + profilo.Nome + ".dxf";
                QString errore;
                EXPECT_TRUE(ScriviFileDXF(nome, 0, 4, profilo.Opzioni, errore))
                    << errore.toStdString();
                file << nome;
            }
        }
        return file;
    }
};

// How many records of each type (the value of a code 0) a section of the file holds.
std::map<QString, int> TipiNellaSezione(const QString& file, const QString& sezione) {
    QFile dxf(file);
    EXPECT_TRUE(dxf.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = dxf.readAll().split('\n');
    std::map<QString, int> tipi;
    bool dentro = false;
    for (qsizetype i = 0; i + 1 < righe.size(); i += 2) {
        const QString codice = QString::fromLatin1(righe[i].trimmed());
        const QString valore = QString::fromLatin1(righe[i + 1].trimmed());
        if (codice == "2" && valore == sezione)
            dentro = true;
        if (codice == "0" && valore == "ENDSEC")
            dentro = false;
        if (dentro && codice == "0")
            ++tipi[valore];
    }
    return tipi;
}

int Somma(const std::map<QString, int>& tipi, const QSet<QString>& scelti) {
    int somma = 0;
    for (const auto& [tipo, quanti] : tipi)
        somma += scelti.contains(tipo) ? quanti : 0;
    return somma;
}

// The entities of the ENTITIES section that other programs know, counted in the file.
int ContaEntitaStandard(const QString& file) {
    static const QSet<QString> standard{"POINT", "LINE",  "CIRCLE",    "ARC",    "ELLIPSE",
                                        "TEXT",  "MTEXT", "POLYLINE",  "3DFACE", "INSERT",
                                        "HATCH", "SOLID", "DIMENSION", "LEADER"};
    return Somma(TipiNellaSezione(file, "ENTITIES"), standard);
}

// Entities in the file and in the drawing read from it: the heads of the drawing list,
// the inner borders of its areas, the definitions and the entities of the definitions.
struct Conteggi {
    int Entita = 0, BordiInterni = 0, Definizioni = 0, EntitaBlocchi = 0;
    bool operator==(const Conteggi&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Conteggi& c) {
    return os << c.Entita << " entita', " << c.BordiInterni << " bordi interni, " << c.Definizioni
              << " blocchi di " << c.EntitaBlocchi << " entita'";
}

Conteggi ConteggiNelFile(const QString& file) {
    // Records that are parts of an entity, not entities.
    static const QSet<QString> parti{"VERTEX", "SEQEND", "BORDO", "ATTRIB", "INTBORDER"};
    Conteggi c;
    const auto entita = TipiNellaSezione(file, "ENTITIES");
    for (const auto& [tipo, quanti] : entita)
        c.Entita += parti.contains(tipo) ? 0 : quanti;
    c.BordiInterni = Somma(entita, {"INTBORDER"});
    const auto blocchi = TipiNellaSezione(file, "BLOCKS");
    c.Definizioni = Somma(blocchi, {"BLOCK"});
    for (const auto& [tipo, quanti] : blocchi)
        c.EntitaBlocchi += parti.contains(tipo) || tipo == "BLOCK" || tipo == "ENDBLK" ? 0 : quanti;
    return c;
}

Conteggi ConteggiNelDisegno() {
    Conteggi c;
    for (const auto& record : StatoCAD.ListaEntita) {
        c.Entita += record->Ruolo == 'E';
        if (record->BordiInterni)
            for (const auto& bordo : *record->BordiInterni)
                c.BordiInterni += bordo->Ruolo == 'E';
    }
    for (const auto& record : StatoCAD.ListaBlocchi) {
        const bool definizione = record->Ruolo == 'E' && record->Tipo == 'K';
        c.Definizioni += definizione;
        c.EntitaBlocchi += !definizione && (record->Ruolo == 'E' || record->Tipo == 'K');
    }
    return c;
}

// Read by ezdxf's strict reader and its auditor without an error and without a repair (a
// file of entities only has no tables, so the names of its line types and styles are
// unknown there), and by GDAL's ogrinfo, each counting the entities they know.
TEST_F(ValidazioneDXF, OgniProfiloLettoDaEzdxfEDaOgr) {
    const bool ezdxf = EzdxfPresente();
    const QString ogrinfo = Ogrinfo();
    if (!ezdxf || ogrinfo.isEmpty())
        GTEST_SKIP() << "python3-ezdxf o gdal-bin (ogrinfo) non installati: ./zov li installa";
    const std::vector<Profilo> profili = Profili();
    const QStringList file = ScriviProfili(profili);
    std::map<QString, int> attesi;
    QSet<QString> soloEntita;
    for (const Profilo& profilo : profili)
        if (profilo.Opzioni[OpzioneDXF::SoloEntita] != 0)
            soloEntita << CartellaProgramma + profilo.Nome + ".dxf";
    for (const QString& nome : file)
        attesi[nome] = ContaEntitaStandard(nome);
    const QStringList righe =
        QString::fromUtf8(EseguiScriptDati("valida_dxf.py", file)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), file.size()) << righe.join('\n').toStdString();
    for (const QString& riga : righe) {
        const QStringList campi = riga.split('\t');
        ASSERT_GE(campi.size(), 5) << riga.toStdString();
        EXPECT_EQ(campi[1], "0") << "ezdxf: " << riga.toStdString();
        EXPECT_EQ(campi[2].toInt(), attesi[campi[0]]) << "ezdxf: " << riga.toStdString();
        QStringList riparazioni = campi[3].split(',', Qt::SkipEmptyParts);
        if (soloEntita.contains(campi[0]))
            riparazioni.removeIf([](const QString& codice) {
                return codice == "100" || codice == "102"; // undefined line type, style
            });
        EXPECT_TRUE(riparazioni.isEmpty()) << "ezdxf: " << riga.toStdString();
    }
    for (const QString& nome : file) {
        QProcess ogr;
        ogr.start(ogrinfo, {"-ro", "-al", "-so", "--config", "DXF_INLINE_BLOCKS", "FALSE", nome});
        ASSERT_TRUE(ogr.waitForFinished(60000));
        const QString uscita = QString::fromUtf8(ogr.readAllStandardOutput());
        const QString errori = QString::fromUtf8(ogr.readAllStandardError());
        EXPECT_EQ(ogr.exitCode(), 0) << nome.toStdString() << "\n" << errori.toStdString();
        EXPECT_FALSE(errori.contains("ERROR")) << nome.toStdString() << errori.toStdString();
        static const QRegularExpression conteggio(
            "Layer name: entities\\n(?:.*\\n)*?Feature Count: (\\d+)");
        const auto trovato = conteggio.match(uscita);
        ASSERT_TRUE(trovato.hasMatch()) << nome.toStdString() << uscita.toStdString();
        EXPECT_EQ(trovato.captured(1).toInt(), attesi[nome]) << "ogrinfo: " << nome.toStdString();
    }
}

// Every option set read back by our own reader: each entity of the file, inside the blocks
// too, becomes one entity of the drawing, so no option leaves the reader out of step.
TEST_F(ValidazioneDXF, OgniProfiloRilettoDalNostroLettore) {
    const QStringList file = ScriviProfili(Profili());
    for (const QString& nome : file) {
        const Conteggi attesi = ConteggiNelFile(nome);
        EXPECT_GT(attesi.Entita, 5) << nome.toStdString();
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, nome, errore)) << nome.toStdString() << errore.toStdString();
        EXPECT_EQ(ConteggiNelDisegno(), attesi) << nome.toStdString();
    }
}

} // namespace

// Layer names and texts that Windows-1252 cannot hold come back from every version: in
// UTF-8 where the version allows it (the native set then says version 2007); before, in the
// Windows code page that holds the layer names (here Cyrillic, ANSI_1251), the characters it
// lacks ("à") as "\U+" escapes, which AutoCAD and ezdxf decode. Read back by ezdxf and by our
// reader.
TEST_F(ValidazioneDXF, NomiFuoriWindows1252ConservatiInOgniVersione) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    const QString strade = QString::fromUtf8("ДОРОГИ");
    const QString testo = QString::fromUtf8("Città, улица Ж");
    for (const int versione : {0, 2, 5, 10, 12}) {
        SCOPED_TRACE(versione);
        InizializzaNuovoDisegno();
        PreparaDisegnoCompletoConTesti(true);
        std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
        opzioni[OpzioneDXF::AcadVer] = versione;
        const QString file = CartellaProgramma + "cirillico.dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(file, 0, 4, opzioni, errore)) << errore.toStdString();
        QFile dxf(file);
        ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
        const QByteArray byte = dxf.readAll();
        const bool utf8 = versione == 0 || versione >= 10;
        EXPECT_EQ(byte.contains(strade.toUtf8()), utf8);
        EXPECT_EQ(byte.contains("\xC4\xCE\xD0\xCE\xC3\xC8"), !utf8); // in Windows-1251
        EXPECT_EQ(byte.contains("ANSI_1251"), !utf8);
        EXPECT_EQ(byte.contains("Citt\\U+00E0"), !utf8);
        EXPECT_EQ(byte.contains("AC1021"), utf8);

        const QJsonObject vista =
            QJsonDocument::fromJson(EseguiScriptDati("vista_ezdxf.py", {file})).object();
        EXPECT_TRUE(vista["layer"].toObject().contains(strade));
        QStringList testi;
        for (const QJsonValue& e : vista["entita"].toArray())
            testi << e.toObject()["testo"].toString();
        EXPECT_TRUE(testi.contains(testo)) << testi.join('|').toStdString();

        ASSERT_TRUE(LeggiFileDXF(0, file, errore)) << errore.toStdString();
        EXPECT_GE(CercaLayer(strade, StatoCAD.ListaLayer), 0);
        EXPECT_TRUE(std::any_of(StatoCAD.ListaEntita.begin(), StatoCAD.ListaEntita.end(),
                                [&testo](const auto& r) { return r->Testo == testo; }));
    }
}
