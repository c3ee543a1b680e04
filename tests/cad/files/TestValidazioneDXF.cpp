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
    static const QSet<QString> standard{"POINT", "LINE",  "CIRCLE",   "ARC",    "ELLIPSE",
                                        "TEXT",  "MTEXT", "POLYLINE", "3DFACE", "INSERT"};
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

// Every option set read back by our own reader: each entity of the file, inside the blocks
// too, becomes one entity of the drawing, so no option leaves the reader out of step.
TEST_F(ValidazioneDXF, OgniProfiloRilettoDalNostroLettore) {
    PreparaDisegnoCompleto();
    std::vector<QString> file;
    for (const Profilo& profilo : Profili()) {
        file.push_back(CartellaProgramma + profilo.Nome + ".dxf");
        QString errore;
        ASSERT_TRUE(ScriviFileDXF(file.back(), 0, 4, profilo.Opzioni, errore))
            << errore.toStdString();
    }
    for (const QString& nome : file) {
        const Conteggi attesi = ConteggiNelFile(nome);
        EXPECT_GT(attesi.Entita, 5) << nome.toStdString();
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, nome, errore)) << nome.toStdString() << errore.toStdString();
        EXPECT_EQ(ConteggiNelDisegno(), attesi) << nome.toStdString();
    }
}

} // namespace
