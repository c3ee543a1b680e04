#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using ValidazioneDXF = TestConDisegno;

const QString Python = QStringLiteral("/usr/bin/python3");

bool EzdxfPresente() {
    return QProcess::execute(Python, {"-c", "import ezdxf"}) == 0;
}

QString Ogrinfo() {
    return QStandardPaths::findExecutable("ogrinfo");
}

struct Profilo {
    QString Nome;
    std::array<int, 15> Opzioni;
};

// The native set, the autosave set and every other value of every option on its own.
std::vector<Profilo> Profili() {
    std::vector<Profilo> profili{{"nativo", OpzioniSalvataggioDXF},
                                 {"autosalvataggio", OpzioniAutosalvataggioDXF}};
    const int valoriPerOpzione[15] = {2, 3, 2, 3, 4, 3, 4, 7, 4, 3, 13, 4, 2, 2, 3};
    for (int opzione = 0; opzione < 15; ++opzione)
        for (int valore = 0; valore < valoriPerOpzione[opzione]; ++valore) {
            if (valore == OpzioniSalvataggioDXF[opzione])
                continue;
            std::array<int, 15> opzioni = OpzioniSalvataggioDXF;
            opzioni[opzione] = valore;
            profili.push_back({QStringLiteral("o%1v%2").arg(opzione).arg(valore), opzioni});
        }
    return profili;
}

// The entities of the ENTITIES section that other programs know, counted in the file.
int ContaEntitaStandard(const QString& file) {
    static const QSet<QString> standard{"POINT", "LINE",  "CIRCLE",   "ARC",    "ELLIPSE",
                                        "TEXT",  "MTEXT", "POLYLINE", "3DFACE", "INSERT"};
    QFile dxf(file);
    EXPECT_TRUE(dxf.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = dxf.readAll().split('\n');
    int conteggio = 0;
    bool entita = false;
    for (qsizetype i = 0; i + 1 < righe.size(); i += 2) {
        const QString codice = QString::fromLatin1(righe[i].trimmed());
        const QString valore = QString::fromLatin1(righe[i + 1].trimmed());
        if (codice == "2" && (valore == "ENTITIES"))
            entita = true;
        if (codice == "0" && valore == "ENDSEC")
            entita = false;
        if (entita && codice == "0" && standard.contains(valore))
            ++conteggio;
    }
    return conteggio;
}

TEST_F(ValidazioneDXF, OgniProfiloLettoDaEzdxfEDaOgr) {
    const bool ezdxf = EzdxfPresente();
    const QString ogrinfo = Ogrinfo();
    if (!ezdxf || ogrinfo.isEmpty())
        GTEST_SKIP() << "python3-ezdxf o gdal-bin (ogrinfo) non installati: ./zov li installa";
    PreparaDisegnoCompleto();
    QStringList file;
    std::map<QString, int> attesi;
    for (const Profilo& profilo : Profili()) {
        const QString nome = CartellaProgramma + profilo.Nome + ".dxf";
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(nome, 0, 4, profilo.Opzioni, errore)) << errore.toStdString();
        file << nome;
        attesi[nome] = ContaEntitaStandard(nome);
    }
    QProcess validatore;
    validatore.start(Python, QStringList{QStringLiteral(ZOV_DATI_TEST "/valida_dxf.py")} + file);
    ASSERT_TRUE(validatore.waitForFinished(300000));
    const QStringList righe =
        QString::fromUtf8(validatore.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), file.size()) << validatore.readAllStandardError().toStdString();
    for (const QString& riga : righe) {
        const QStringList campi = riga.split('\t');
        ASSERT_GE(campi.size(), 4) << riga.toStdString();
        EXPECT_EQ(campi[1], "0") << "ezdxf: " << riga.toStdString();
        EXPECT_EQ(campi[2].toInt(), attesi[campi[0]]) << "ezdxf: " << riga.toStdString();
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

} // namespace
