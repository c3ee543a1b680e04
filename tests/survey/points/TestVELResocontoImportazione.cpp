// The rule every point import shares, on the job "CAVA": one table of the same small cases
// (a letter in a coordinate, a missing column, a decimal comma, an empty line, a name given
// twice, a name longer than the name column, a line of ten thousand characters, a note longer
// than the note column, an empty elevation, the last line without a line break, a name with an
// accented letter) written in every layout: the ASCII
// layouts of the menu, the programmable ones with and without the boundary markers, the
// spreadsheet, the DXF points and the two GNSS files, in UTF-8 with LF and in Windows-1252
// with CR LF. For each, the points python3-dbfread reads back are exactly those of the good
// lines, the refused lines listed are exactly the bad ones, the notes cut and the points
// without elevation listed are exactly theirs (the note kept to the column's 15 characters,
// the elevation the unknown one), and the closing line counts them all.
// Then the file of ten lines of the report, and the zone of the geocentric layouts, the first
// point's or the job's, against PROJ's cs2cs.
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELEditaInputPuntiDxf.h"
#include "survey/points/VELEditaInputPuntiGnss.h"
#include "survey/points/VELEditaInputPuntiXls.h"
#include "survey/points/VELImportaPunti.h"
#include "survey/points/VELResocontoImportazione.h"

#include "gnss/GMAPAnalisi.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/VELInputAsciiImpostazioni.h"

#include <QRegularExpression>

#include <shapefil.h>

#include <cmath>
#include <functional>

namespace {

enum class Caso {
    Buona,
    Lettera,    // a letter O for a zero in the East coordinate
    Mancante,   // the line ends after the East coordinate
    Virgola,    // a decimal comma in the East coordinate
    Vuota,      // an empty line
    NomeDoppio, // a good line with the name of the second line
    NomeLungo,  // a name of 14 characters, the column holds 10
    RigaLunga,  // a good line whose note makes it 10,000 characters long
    NotaLunga,  // a good line whose note, "Pozzetto fognatura 12", is longer than its column
    QuotaVuota, // a good line whose elevation field is empty
};

// The note longer than the points table's note column of 15 characters, and what it keeps.
const QString NotaLunga = QStringLiteral("Pozzetto fognatura 12");
constexpr int LarghezzaNota = 15;

// The lines of the shared file, in order; the last one ends without a line break. Chains of
// the boundary markers: 1-2 and 4-6 (6 after an empty line), no other.
const Caso Casi[] = {Caso::Buona,     Caso::Buona,      Caso::Lettera,   Caso::Buona,
                     Caso::Vuota,     Caso::Buona,      Caso::Mancante,  Caso::Buona,
                     Caso::Virgola,   Caso::NomeDoppio, Caso::NomeLungo, Caso::RigaLunga,
                     Caso::NotaLunga, Caso::QuotaVuota, Caso::Buona};

// A point of the file: the i-th line (from 1) lies at E 100 + i, N 200 + i, elevation 10 + i.
struct PuntoCaso {
    int Indice;
    Caso Tipo;
    QString Nome;
    QString Est, Nord, Quota, Nota;
};

PuntoCaso Punto(int i, Caso tipo) {
    PuntoCaso p{i,
                tipo,
                i == 1 ? QStringLiteral("CÀ1") : "P" + QString::number(i),
                QString::number(100 + i) + ".000",
                QString::number(200 + i) + ".000",
                QString::number(10 + i) + ".000",
                QStringLiteral("C")};
    if (tipo == Caso::Lettera)
        p.Est = "1O" + QString::number(i) + ".000";
    if (tipo == Caso::Virgola)
        p.Est = QString::number(100 + i) + ",5";
    if (tipo == Caso::NomeDoppio)
        p.Nome = "P2";
    if (tipo == Caso::NomeLungo)
        p.Nome = "NOMETROPPOLUNG";
    if (tipo == Caso::RigaLunga)
        p.Nota = QString(10000, 'n');
    if (tipo == Caso::NotaLunga)
        p.Nota = NotaLunga;
    // No marker: the chains stay those of the other lines.
    if (tipo == Caso::QuotaVuota)
        p.Quota.clear(), p.Nota = "Q";
    return p;
}

// What a layout wrote for one point (never an empty line, which the table writes alike for
// all): its lines and, when the point is bad, which of them the list names.
struct Scritto {
    QStringList Righe;
    int RigaErrore = 0;
};

// One layout of the table: how it writes a point and how it is imported.
struct Formato {
    QString Nome;
    std::function<Scritto(const PuntoCaso&)> Scrivi;
    std::function<ResocontoImportazione(const QString& file)> Importa;
    QString Prima, Dopo;        // lines before and after the points
    bool Nomi = true;           // names come from the file (else from the line or the row)
    bool NomiLunghi = true;     // it can hold a name longer than the column
    bool RigheVuote = true;     // an empty line is a line of it
    bool Righe = true;          // it is text, made of lines (else: a sheet of rows)
    bool Elementi = false;      // it counts the elements of a drawing
    bool Testo = true;          // its encodings and line ends are the test's
    QString Modello = "QUOTA1"; // where the elevations go
    bool Coordinate = true;     // East and North are read back as written
    // The characters of a note the layout hands on to the points table: -1 all of them, 0
    // none (it writes no note), else the width of its own note column.
    int Nota = -1;
    // The elevation field is a coordinate of the point's position (geocentric Z): an empty one
    // refuses the line. In any other layout an empty elevation, a DXF point's Z among them, is
    // the unknown one.
    bool QuotaCoordinata = false;
};

QString Destra(const QString& testo, int larghezza) {
    return testo.rightJustified(larghezza, ' ');
}

QString Sinistra(const QString& testo, int larghezza) {
    return testo.leftJustified(larghezza, ' ');
}

// A GSI value: the sign and `cifre` digits of thousandths, a letter or a comma kept where the
// text has one.
QString ValoreGsi(const QString& testo, int cifre) {
    QString t = testo;
    t.remove('.');
    return '+' + t.rightJustified(cifre, '0');
}

class ResocontoImportazioni : public TestConTabelleLavoro {
  public:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        ASSERT_TRUE(QDir().mkpath(Letti()));
    }

    QString Cartella() const { return CartellaProgramma + "Punti/"; }
    QString Letti() const { return CartellaProgramma + "Letti/"; }

    // The file "geo.txt" of the folder with one geocentric point a line, "G1", "G2", ...
    void ScriviGeocentriche(const std::vector<std::vector<double>>& punti) const {
        QByteArray righe;
        for (size_t i = 0; i < punti.size(); ++i) {
            ASSERT_EQ(punti[i].size(), 3u);
            righe += QStringLiteral("G%1,%2,%3,%4,\n")
                         .arg(i + 1)
                         .arg(punti[i][0], 0, 'f', 6)
                         .arg(punti[i][1], 0, 'f', 6)
                         .arg(punti[i][2], 0, 'f', 6)
                         .toLatin1();
        }
        QFile file(Cartella() + "geo.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(righe);
    }

    static void Impostazioni(std::initializer_list<std::pair<const char*, QString>> chiavi) {
        FileIni ini(FileImpostazioniRilievo());
        for (const auto& [chiave, valore] : chiavi)
            ini.ScriviTesto("INPUTASCII", chiave, valore);
    }

    // An import of the file `file` of the folder into the job's points table, into QUOTA1
    // where it asks for a model: what its account tells.
    template <class Richiesta, class Importa>
    ResocontoImportazione SulLavoro(const QString& file, Importa importa,
                                    const std::function<void(Richiesta&)>& altro = {}) {
        Richiesta richiesta;
        richiesta.Cartella = Cartella();
        richiesta.File = file;
        if constexpr (requires { richiesta.Strato; })
            richiesta.Strato = "QUOTA1";
        if (altro)
            altro(richiesta);
        const auto risultato = ImportaNeiPunti(richiesta, importa);
        EXPECT_TRUE(risultato.Modificato);
        return risultato.Resoconto;
    }

    // The fields of the programmable and code/value layouts in the order name, East, North,
    // elevation, note.
    static void PosizioniInOrdine() {
        Impostazioni({{"PosPunto", "1"},
                      {"PosEst", "2"},
                      {"PosNord", "3"},
                      {"PosQuota", "4"},
                      {"PosNota", "5"}});
    }

    ResocontoImportazione Ascii(int codice, const QString& file) {
        return SulLavoro<RichiestaInputAscii>(file, ImportaFileAscii,
                                              [&](RichiestaInputAscii& r) { r.Codice = codice; });
    }

    // The file of the layout's points, in UTF-8 with LF or in Windows-1252 with CR LF.
    QString ScriviFile(const Formato& f, const QStringList& righe, bool utf8) const {
        const QString nome = f.Nome + (utf8 ? "_utf8" : "_1252") + ".txt";
        const QString testo = righe.join(utf8 ? "\n" : "\r\n");
        QFile file(Cartella() + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(utf8 ? testo.toUtf8() : AWindows1252(testo));
        return nome;
    }

    std::vector<Formato> Formati();
    QString FoglioDbf(const std::vector<PuntoCaso>& punti) const;
};

// A line of fields joined by `separatore`; the missing column leaves only the first `fino`.
Scritto Separati(const PuntoCaso& p, QStringList campi, qsizetype fino, const QString& separatore) {
    if (p.Tipo == Caso::Mancante)
        campi = campi.mid(0, fino);
    return Scritto{{campi.join(separatore)}};
}

// A comma-delimited ASCII layout: its columns as names of the point's fields.
Formato Delimitato(ResocontoImportazioni* t, int codice, const QStringList& colonne) {
    Formato f;
    f.Nome = "ascii" + QString::number(codice);
    f.Nomi = colonne.contains("NUM");
    f.Scrivi = [colonne](const PuntoCaso& p) {
        QStringList campi;
        for (const QString& c : colonne)
            campi << (c == "NUM"     ? p.Nome
                      : c == "EST"   ? p.Est
                      : c == "NORD"  ? p.Nord
                      : c == "QUOTA" ? p.Quota
                      : c == "NOTA"  ? p.Nota
                                     : QStringLiteral("x"));
        // The missing columns: all after the first coordinate.
        return Separati(p, campi, std::min(colonne.indexOf("EST"), colonne.indexOf("NORD")) + 1,
                        ",");
    };
    f.Importa = [t, codice](const QString& file) { return t->Ascii(codice, file); };
    return f;
}

std::vector<Formato> ResocontoImportazioni::Formati() {
    std::vector<Formato> formati;
    const QStringList colonne[] = {
        {"EST", "NORD", "QUOTA", "NOTA"},
        {"NORD", "EST", "QUOTA", "NOTA"},
        {"NUM", "EST", "NORD", "QUOTA", "NOTA"},
        {"NUM", "NORD", "EST", "QUOTA", "NOTA"},
        {"EST", "NORD", "QUOTA", "X", "NUM", "NOTA"},
        {"NORD", "EST", "QUOTA", "X", "NUM", "NOTA"},
        {"X", "NUM", "EST", "NORD", "QUOTA", "X", "NOTA"},
        {"X", "NUM", "NORD", "EST", "QUOTA", "X", "NOTA"},
    };
    for (int codice = 0; codice < 8; ++codice)
        formati.push_back(Delimitato(this, codice, colonne[codice]));

    // Fixed columns 10, 17, 17, 17, 15 (STRUCT.INF's ASCII_15 and ASCII_16).
    for (const int codice : {15, 16}) {
        Formato f;
        f.Nome = "ascii" + QString::number(codice);
        f.Scrivi = [codice](const PuntoCaso& p) {
            const QString primo = codice == 15 ? p.Est : p.Nord,
                          secondo = codice == 15 ? p.Nord : p.Est;
            QString riga = Sinistra(p.Nome, 10) + Destra(primo, 17);
            if (p.Tipo == Caso::Mancante && codice == 15)
                return Scritto{{riga}};
            riga += Destra(secondo, 17);
            if (p.Tipo == Caso::Mancante)
                return Scritto{{riga.left(27)}};
            return Scritto{{riga + Destra(p.Quota, 17) + p.Nota}};
        };
        f.Importa = [this, codice](const QString& file) { return Ascii(codice, file); };
        f.Nota = 15;
        formati.push_back(f);
    }

    // Leica GSI 8 and GSI 16: the point number, then the words 81, 82 and 83 of values of 8 or
    // 16 digits (GSI 16: and the note, word 71). A GSI 8 name holds 8 characters at most.
    for (const int cifre : {8, 16}) {
        Formato f;
        f.Nome = "gsi" + QString::number(cifre);
        f.NomiLunghi = cifre == 16;
        f.Scrivi = [cifre](const PuntoCaso& p) {
            const QString nome =
                p.Tipo == Caso::NomeLungo && cifre == 8 ? "P" + QString::number(p.Indice) : p.Nome;
            QString riga = (cifre == 8 ? "110001" + ValoreGsi(nome, 8)
                                       : "*110001+" + nome.rightJustified(16, '0')) +
                           " 81..10" + ValoreGsi(p.Est, cifre);
            // An instrument leaves out the word of an elevation it has not got, and the words
            // after it.
            if (p.Tipo != Caso::Mancante)
                riga += " 82..10" + ValoreGsi(p.Nord, cifre);
            if (p.Tipo != Caso::Mancante && !p.Quota.isEmpty()) {
                riga += " 83..10" + ValoreGsi(p.Quota, cifre);
                if (cifre == 16)
                    riga += " 71....+" + Sinistra(p.Nota.left(16), 16);
            }
            if (p.Tipo == Caso::RigaLunga)
                riga += ' ' + p.Nota;
            return Scritto{{riga}};
        };
        f.Importa = [this, cifre](const QString& file) {
            return Ascii(cifre == 8 ? 10 : 11, file);
        };
        f.Nota = cifre == 8 ? 0 : 16;
        formati.push_back(f);
    }
    // Programmable by columns, the widths of the settings' defaults.
    {
        Formato f;
        f.Nome = "colonne";
        f.Scrivi = [](const PuntoCaso& p) {
            const QString riga = Sinistra(p.Nome, 15) + Destra(p.Est, 13) + Destra(p.Nord, 13) +
                                 Destra(p.Quota, 10) + p.Nota;
            return Scritto{{p.Tipo == Caso::Mancante ? riga.left(28) : riga}};
        };
        f.Importa = [this](const QString& file) {
            Impostazioni({{"PosPunto", "1"},
                          {"DimPunto", "15"},
                          {"PosEst", "16"},
                          {"DimEst", "13"},
                          {"PosNord", "29"},
                          {"DimNord", "13"},
                          {"PosQuota", "42"},
                          {"DimQuota", "10"},
                          {"PosNota", "52"},
                          {"DimNota", "15"},
                          {"ImportaCD", "0"}});
            return Ascii(17, file);
        };
        f.Nota = 15;
        formati.push_back(f);
    }
    // Programmable by separators (";" and a blank), without and with the boundary markers.
    for (const bool marcatori : {false, true}) {
        Formato f;
        f.Nome = marcatori ? "separatori_cd" : "separatori";
        f.Scrivi = [](const PuntoCaso& p) {
            return Separati(p, {p.Nome, p.Est, p.Nord, p.Quota, p.Nota}, 2, ";");
        };
        f.Importa = [this, marcatori](const QString& file) {
            PosizioniInOrdine();
            Impostazioni({{"Separ1", ";"},
                          {"ImportaCD", marcatori ? "1" : "0"},
                          {"CarattereC", "C"},
                          {"CarattereD", "D"}});
            return Ascii(18, file);
        };
        formati.push_back(f);
    }
    // Geotronics-Geodimeter: a point over several lines "code=value".
    {
        Formato f;
        f.Nome = "geodimetro";
        f.Scrivi = [](const PuntoCaso& p) {
            Scritto s{
                {"5=" + p.Nome, "38=" + p.Est, "37=" + p.Nord, "39=" + p.Quota, "4=" + p.Nota}};
            if (p.Tipo == Caso::Mancante)
                s.Righe = s.Righe.mid(0, 2);
            // The line of the value that is no number; a name or a missing value: the first.
            s.RigaErrore = p.Tipo == Caso::Lettera || p.Tipo == Caso::Virgola ? 1 : 0;
            return s;
        };
        f.Importa = [this](const QString& file) {
            PosizioniInOrdine();
            return Ascii(19, file);
        };
        formati.push_back(f);
    }
    // Geocentric X, Y, Z near Padova, i metres along X (code 21: offsets after the first).
    for (const int codice : {20, 21}) {
        Formato f;
        f.Nome = "ascii" + QString::number(codice);
        f.Coordinate = false;
        f.Scrivi = [codice](const PuntoCaso& p) {
            const bool base = codice == 20 || p.Indice == 1;
            auto numero = [&](double assoluto, double scarto) {
                return QString::number(base ? assoluto + scarto : scarto, 'f', 3);
            };
            QString x = numero(4389000.123, p.Indice);
            if (p.Tipo == Caso::Lettera)
                x.replace(x.indexOf('0'), 1, 'O');
            if (p.Tipo == Caso::Virgola)
                x.replace('.', ',');
            return Separati(p,
                            {p.Nome, x, numero(909000.456, 0),
                             p.Quota.isEmpty() ? QString() : numero(4522000.789, 0), p.Nota},
                            2, ",");
        };
        f.QuotaCoordinata = true;
        f.Importa = [this, codice](const QString& file) { return Ascii(codice, file); };
        formati.push_back(f);
    }
    // The GNSS field log, "|" between the fields, no end marker.
    {
        Formato f;
        f.Nome = "nbgps";
        f.Prima = "[#<POINT]";
        f.Scrivi = [](const PuntoCaso& p) {
            return Separati(p, {"0", p.Nome, p.Est, p.Nord, p.Quota, "", p.Nota, ""}, 3, "|");
        };
        f.Importa = [this](const QString& file) {
            return SulLavoro<RichiestaInputGpsLog>(file, ImportaGpsLog);
        };
        formati.push_back(f);
    }
    // The GNSS post-processing result, "§" between the fields, into a new model QUOTA2.
    {
        Formato f;
        f.Nome = "risultati";
        f.Prima = "START NORBA FORMAT: NB_UTM\nintestazione\nintestazione";
        f.Modello = "QUOTA2";
        f.Scrivi = [](const PuntoCaso& p) {
            return Separati(p, {"1", p.Nome, p.Est, p.Nord, p.Quota, p.Nota}, 3, QChar(0x00A7));
        };
        f.Importa = [this](const QString& file) {
            return SulLavoro<RichiestaInputRisultatiGnss>(file, ImportaRisultatiGnss);
        };
        formati.push_back(f);
    }
    // DXF points: a POINT each; names are the rows' numbers, an empty line is no part of a
    // DXF and the long line a comment group of the point.
    {
        Formato f;
        f.Nome = "dxf";
        f.Nomi = false;
        f.RigheVuote = false;
        f.Elementi = true;
        f.Prima = "0\nSECTION\n2\nENTITIES";
        f.Dopo = "0\nENDSEC\n0\nEOF";
        f.Scrivi = [](const PuntoCaso& p) {
            QStringList righe{"0", "POINT", "8", "0", "10", p.Est};
            if (p.Tipo != Caso::Mancante)
                righe << "20" << p.Nord;
            if (p.Tipo != Caso::Mancante && !p.Quota.isEmpty())
                righe << "30" << p.Quota;
            if (p.Tipo == Caso::RigaLunga)
                righe << "999" << p.Nota;
            // The list names the line of the type.
            return Scritto{righe, 1};
        };
        f.Importa = [this](const QString& file) {
            return SulLavoro<RichiestaInputEntita>(file, ImportaFileDxf,
                                                   [](RichiestaInputEntita& r) { r.Tag = 60; });
        };
        f.Nota = 0;
        formati.push_back(f);
    }
    // The spreadsheet, a dBase table of character columns written with shapelib: rows, no
    // lines; its text is Windows-1252.
    {
        Formato f;
        f.Nome = "foglio";
        f.Righe = false;
        f.Testo = false;
        f.Nota = 20;
        formati.push_back(f);
    }
    return formati;
}

QString ResocontoImportazioni::FoglioDbf(const std::vector<PuntoCaso>& punti) const {
    const QString file = Cartella() + "foglio.dbf";
    DBFHandle h = DBFCreate(file.toLocal8Bit().constData());
    EXPECT_NE(h, nullptr);
    for (const char* campo : {"NUM", "EST", "NORD", "QUOTA1", "NOTA1"})
        DBFAddField(h, campo, FTString, 20, 0);
    int r = 0;
    for (const PuntoCaso& p : punti) {
        if (p.Tipo == Caso::Vuota) {
            for (int c = 0; c < 5; ++c)
                DBFWriteStringAttribute(h, r, c, "");
        } else {
            const bool manca = p.Tipo == Caso::Mancante;
            const QString valori[5] = {p.Nome, p.Est, manca ? QString() : p.Nord,
                                       manca ? QString() : p.Quota, p.Nota.left(20)};
            for (int c = 0; c < 5; ++c)
                DBFWriteStringAttribute(h, r, c, AWindows1252(valori[c]).constData());
        }
        ++r;
    }
    DBFClose(h);
    return "foglio.dbf";
}

// The numbers of the closing line, in its order.
QList<int> NumeriMessaggio(const QString& messaggio) {
    QList<int> numeri;
    const QRegularExpression cifre("\\d+");
    for (auto m = cifre.globalMatch(messaggio); m.hasNext();)
        numeri << m.next().captured().toInt();
    return numeri;
}

} // namespace

TEST_F(ResocontoImportazioni, OgniFormatoImportaLeRigheBuoneEdElencaLeAltre) {
    QStringList tabelle;
    struct Atteso {
        QString Formato;
        QStringList Punti; // NUM|EST|NORD of each, in the table's order
        QList<int> Rifiutate, Doppi, SenzaQuota, NoteTroncate;
        QList<int> Numeri; // of the closing line
        QStringList Linee;
        QString Modello;
        // NUM, then the column and the value it must hold, of the points of a note cut and of
        // an empty elevation.
        QList<QStringList> Valori;
    };
    std::vector<Atteso> attesi;
    for (const Formato& f : Formati()) {
        for (const bool utf8 : {true, false}) {
            if (!f.Testo && utf8)
                continue;
            SCOPED_TRACE((f.Nome + (utf8 ? " UTF-8 LF" : " Windows-1252 CR LF")).toStdString());
            Ricomincia();
            Atteso atteso;
            atteso.Formato = f.Nome + (utf8 ? "_utf8" : "_1252");
            atteso.Modello = f.Modello;
            QStringList righe;
            if (!f.Prima.isEmpty())
                righe = f.Prima.split('\n');
            std::vector<PuntoCaso> punti;
            int rifiutate = 0, doppi = 0;
            QString precedente;
            bool catena = false;
            for (int i = 1; i <= int(std::size(Casi)); ++i) {
                const PuntoCaso p = Punto(i, Casi[i - 1]);
                punti.push_back(p);
                // An empty line is the same in every text; no part of a DXF.
                const Scritto s = p.Tipo == Caso::Vuota ? (f.RigheVuote ? Scritto{{""}} : Scritto{})
                                  : f.Testo             ? f.Scrivi(p)
                                                        : Scritto{{""}};
                const int prima = f.Righe ? int(righe.size()) + 1 : i;
                righe += s.Righe;
                if (s.Righe.isEmpty() && f.Testo)
                    continue;
                const bool buona = p.Tipo == Caso::Buona || p.Tipo == Caso::NomeDoppio ||
                                   p.Tipo == Caso::RigaLunga || p.Tipo == Caso::NotaLunga ||
                                   (p.Tipo == Caso::QuotaVuota && !f.QuotaCoordinata) ||
                                   (p.Tipo == Caso::NomeLungo && (!f.Nomi || !f.NomiLunghi));
                if (p.Tipo == Caso::Vuota)
                    continue;
                if (!buona) {
                    atteso.Rifiutate << prima + s.RigaErrore;
                    ++rifiutate;
                    catena = false;
                    continue;
                }
                // Without names of its own a point is named by its line (by its row, for the
                // elements of a drawing).
                const QString nome =
                    f.Nomi ? (p.Tipo == Caso::NomeLungo ? "P" + QString::number(i) : p.Nome)
                           : QString::number(f.Elementi ? int(atteso.Punti.size()) + 1 : prima);
                atteso.Punti << (f.Coordinate ? nome + "|" + p.Est.chopped(4) + ".0|" +
                                                    p.Nord.chopped(4) + ".0"
                                              : nome);
                if (f.Nomi && p.Tipo == Caso::NomeDoppio) {
                    atteso.Doppi << prima;
                    ++doppi;
                }
                // A note longer than the column, as far as the layout hands it on, is cut and
                // listed; an empty elevation is the unknown one, listed. The elements of a
                // drawing are listed by no line.
                const int linea = f.Elementi ? 0 : prima;
                const qsizetype nota =
                    f.Nota < 0 ? p.Nota.size() : std::min<qsizetype>(p.Nota.size(), f.Nota);
                if (nota > LarghezzaNota)
                    atteso.NoteTroncate << linea;
                if (p.Tipo == Caso::NotaLunga && f.Nota != 0)
                    atteso.Valori << QStringList{nome, "NOTA" + f.Modello.mid(5),
                                                 NotaLunga.left(LarghezzaNota)};
                if (p.Tipo == Caso::QuotaVuota) {
                    atteso.SenzaQuota << linea;
                    atteso.Valori << QStringList{nome, f.Modello, "999999.999"};
                }
                // The markers join consecutive good points; a long note is no marker.
                const bool marcato = p.Nota == "C";
                if (catena && marcato)
                    atteso.Linee << precedente + "-" + nome;
                catena = marcato;
                precedente = nome;
            }
            if (!f.Dopo.isEmpty())
                righe += f.Dopo.split('\n');
            const QString file = f.Testo ? ScriviFile(f, righe, utf8) : FoglioDbf(punti);
            const ResocontoImportazione r =
                f.Testo ? f.Importa(file) : SulLavoro<RichiestaInputXls>(file, ImportaFileXls);
            // The lines listed are the bad ones, the names the repeated one.
            const auto righeDi = [](const QList<RigaScartata>& elenco) {
                QList<int> righe;
                for (const RigaScartata& s : elenco)
                    righe << s.Riga;
                return righe;
            };
            EXPECT_EQ(righeDi(r.Scartate), atteso.Rifiutate);
            EXPECT_EQ(righeDi(r.NomiDoppi), atteso.Doppi);
            EXPECT_EQ(righeDi(r.PuntiSenzaQuota), atteso.SenzaQuota);
            EXPECT_EQ(righeDi(r.NoteTroncate), atteso.NoteTroncate);
            // The closing line tells the same numbers.
            const int lette = f.Elementi ? int(atteso.Punti.size()) + rifiutate
                              : f.Righe  ? int(righe.size())
                                         : int(std::size(Casi));
            atteso.Numeri = {lette, int(atteso.Punti.size()), int(atteso.Punti.size()), 0,
                             rifiutate};
            if (doppi > 0)
                atteso.Numeri << doppi;
            if (!atteso.SenzaQuota.isEmpty())
                atteso.Numeri << int(atteso.SenzaQuota.size());
            if (!atteso.NoteTroncate.isEmpty())
                atteso.Numeri << LarghezzaNota << int(atteso.NoteTroncate.size());
            EXPECT_EQ(NumeriMessaggio(r.Messaggio()), atteso.Numeri) << r.Messaggio().toStdString();
            EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1), r.Messaggio());
            // The tables as they stand, read back all at once at the end.
            const QString copia = Letti() + atteso.Formato + ".dbf";
            EXPECT_TRUE(QFile::copy(File(".vew"), copia));
            tabelle << copia;
            if (f.Nome == "separatori_cd") {
                EXPECT_TRUE(QFile::copy(File(".vec"), Letti() + atteso.Formato + "_linee.dbf"));
                tabelle << Letti() + atteso.Formato + "_linee.dbf";
            }
            atteso.Formato = copia;
            attesi.push_back(atteso);
        }
    }
    const QMap<QString, QStringList> letti = LettoDaFuori(tabelle);
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.Formato.toStdString());
        const QStringList tabella = letti.value(a.Formato);
        ASSERT_FALSE(tabella.isEmpty());
        const QStringList campi = tabella.first().mid(6).split(';');
        const auto posizione = [&](const QString& nome) {
            for (int i = 0; i < campi.size(); ++i)
                if (campi[i].section(',', 0, 0) == nome)
                    return i;
            return -1;
        };
        const int num = posizione("NUM"), est = posizione("EST"), nord = posizione("NORD");
        QStringList punti;
        const bool coordinate = a.Punti.value(0).contains('|');
        for (const QString& record : tabella.mid(1)) {
            const QStringList valori = record.split('|');
            punti << (coordinate ? valori[num] + "|" + valori[est] + "|" + valori[nord]
                                 : valori[num]);
        }
        EXPECT_EQ(punti, a.Punti);
        for (const QStringList& v : a.Valori) {
            const int colonna = posizione(v[1]);
            ASSERT_GE(colonna, 0) << v[1].toStdString();
            QString trovato = "(punto " + v[0] + " assente)";
            for (const QString& record : tabella.mid(1))
                if (record.split('|')[num] == v[0])
                    trovato = record.split('|')[colonna];
            EXPECT_EQ(trovato, v[2]) << v.join(' ').toStdString();
        }
        if (a.Formato.contains("separatori_cd")) {
            QStringList linee;
            for (const QString& record :
                 letti.value(QString(a.Formato).replace(".dbf", "_linee.dbf")).mid(1))
                linee << record.section('|', 0, 0) + "-" + record.section('|', 1, 1);
            EXPECT_EQ(linee, (QStringList{"CÀ1-P2", "P4-P6"}));
        }
    }
}

// The file of ten lines of the report, in the programmable layout by separators and in
// NUM,EST,NORD,QUOTA,NOTA: a letter in the East coordinate, a line without North, an empty
// line, a name too long, a name given twice. Both read every line: the same six points, the
// same three lines listed with their reasons, the same closing line.
TEST_F(ResocontoImportazioni, IlFileDiDieciRigheDellaSegnalazione) {
    const QByteArray contenuto = "P1,100.000,200.000,10.000,A\n"
                                 "P2,101.000,201.000,11.000,B\n"
                                 "P3,1O2.000,202.000,12.000,C\n"
                                 "P4,103.000\n"
                                 "\n"
                                 "PUNTOLUNGO11,105.000,205.000,15.000,F\n"
                                 "P2,106.000,206.000,16.000,G\n"
                                 "P6,107.000,207.000,17.000,H\n"
                                 "P7,108.000,208.000,18.000,I\n"
                                 "P8,109.000,209.000,19.000,J\n";
    QFile file(Cartella() + "dieci.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
    file.close();
    PosizioniInOrdine();
    Impostazioni({{"Separ1", ","}});
    for (const int codice : {18, 2}) {
        SCOPED_TRACE(codice);
        Ricomincia();
        Ui.FinestreTesto.clear();
        const ResocontoImportazione r = Ascii(codice, "dieci.txt");
        EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"),
                  (QStringList{"P1", "P2", "P2", "P6", "P7", "P8"}));
        const QString chiusura = "Righe lette: 10; punti importati: 6 (nuovi 6, aggiornati 0); "
                                 "righe rifiutate: 3; nomi doppi: 1 (punti importati con il nome "
                                 "ripetuto)";
        EXPECT_EQ(Ui.Righe.last(), chiusura);
        // No error box: the lines are in the list, the import went on.
        EXPECT_TRUE(Testi().isEmpty()) << Testi().join('\n').toStdString();
        ASSERT_EQ(Ui.FinestreTesto.size(), 1);
        const QStringList elenco = Ui.FinestreTesto[0].Righe;
        EXPECT_EQ(elenco.mid(0, 12),
                  (QStringList{chiusura, "", "Righe del file non importate: 3", "",
                               "Riga 3: coordinata Est non valida: P3,1O2.000,202.000,12.000,C",
                               "Riga 4: manca la coordinata Nord: P4,103.000",
                               "Riga 6: nome più lungo del campo NUM (10 caratteri): "
                               "PUNTOLUNGO11,105.000,205.000,15.000,F",
                               "", "Punti importati con un nome già usato: 1 (da rinominare)", "",
                               "Riga 7: P2: nome già dato al punto della riga 2", ""}));
        // Then the points check, naming both points by their lines.
        EXPECT_TRUE(elenco.contains("Punto con nome doppio alla linea 2 del file"));
        EXPECT_TRUE(elenco.contains("Punto con nome doppio alla linea 7 del file"));
    }
}

// Two notes longer than the note column, that the cut makes one, and a point without its
// elevation: the closing line counts them, the list names each by its line and point, the
// note as read and as kept; the table, read with python3-dbfread, keeps the column's width.
TEST_F(ResocontoImportazioni, NoteTroncateEPuntiSenzaQuotaSonoContatiEdElencati) {
    QFile file(Cartella() + "note.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("P1,100.000,200.000,10.000,Pozzetto fognatura 12\n"
               "P2,101.000,201.000,,Spigolo\n"
               "P3,102.000,202.000,12.000,Pozzetto fognatura 13\n");
    file.close();
    const ResocontoImportazione r = Ascii(2, "note.txt");
    const QString chiusura = "Righe lette: 3; punti importati: 3 (nuovi 3, aggiornati 0); righe "
                             "rifiutate: 0; punti senza quota: 1; note troncate a 15 caratteri: 2";
    EXPECT_EQ(r.Messaggio(), chiusura);
    EXPECT_EQ(Ui.Righe.last(), chiusura);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    EXPECT_EQ(Ui.FinestreTesto[0].Righe,
              (QStringList{chiusura, "",
                           "Punti senza quota: 1 (importati con la quota sconosciuta 999999.999)",
                           "", "Riga 2: P2", "",
                           "Note troncate a 15 caratteri: 2 (la colonna delle note non ne "
                           "contiene di più)",
                           "",
                           "Riga 1: P1: \"Pozzetto fognatura 12\" salvata come \"Pozzetto "
                           "fognat\"",
                           "Riga 3: P3: \"Pozzetto fognatura 13\" salvata come \"Pozzetto "
                           "fognat\"",
                           ""}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NOTA1"),
              (QStringList{"Pozzetto fognat", "Spigolo", "Pozzetto fognat"}));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "QUOTA1"), (QStringList{"10.0", "999999.999", "12.0"}));
}

// One import of geocentric points is one plane: every point in the UTM zone of the first,
// within a millimetre of PROJ's cs2cs in that zone, two points a few metres apart across a
// zone's edge a few metres apart; a point more than 3.5° from that zone's central meridian is
// imported and listed with a warning.
TEST_F(ResocontoImportazioni, IPuntiGeocentriciNelFusoDelPrimo) {
    struct CasoFuso {
        double Latitudine, Primo, Secondo; // degrees
        int Fuso;
        bool Sud, Lontano;
    };
    const CasoFuso casi[] = {
        {45.0, 11.99989, 12.00011, 32, false, false}, // the report's two points, 17 m apart
        {45.0, 12.00011, 11.99989, 33, false, false},
        {45.0, 9.0, 13.0, 32, false, true},  // 4° from 9° E
        {45.0, 14.5, 18.7, 33, false, true}, // 3.7° from 15° E
        {-33.0, 18.5, 18.6, 34, true, false},
    };
    std::vector<std::array<double, 3>> geografiche;
    for (const CasoFuso& c : casi)
        for (const double lon : {c.Primo, c.Secondo})
            geografiche.push_back({lon, c.Latitudine, 100.0});
    const auto geocentriche = CalcoloEsterno(
        "cs2cs",
        {"+proj=longlat", "+datum=WGS84", "+to", "+proj=geocent", "+datum=WGS84", "-f", "%.6f"},
        geografiche);
    ASSERT_EQ(geocentriche.size(), geografiche.size());
    for (size_t k = 0; k < std::size(casi); ++k) {
        const CasoFuso& c = casi[k];
        SCOPED_TRACE(k);
        Ricomincia();
        ScriviGeocentriche({geocentriche[2 * k], geocentriche[2 * k + 1]});
        Ui.Messaggi.clear();
        const ResocontoImportazione r = Ascii(20, "geo.txt");
        QStringList argomenti{
            "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=" + QString::number(c.Fuso),
            "+datum=WGS84"};
        if (c.Sud)
            argomenti << "+south";
        const auto attesi = CalcoloEsterno("cs2cs", argomenti + QStringList{"-f", "%.6f"},
                                           {geografiche[2 * k], geografiche[2 * k + 1]});
        const auto letti = RecordDaFuori(File(".vew"));
        ASSERT_EQ(letti.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(letti[i]["EST"].toDouble(), attesi[size_t(i)][0], 0.001) << i;
            EXPECT_NEAR(letti[i]["NORD"].toDouble(), attesi[size_t(i)][1], 0.001) << i;
            EXPECT_NEAR(letti[i]["QUOTA1"].toDouble(), 100.0, 0.002) << i;
        }
        // The warning names the far point, and only it.
        ASSERT_EQ(r.Avvisi.size(), c.Lontano ? 1 : 0);
        EXPECT_EQ(Testi().size(), c.Lontano ? 1 : 0);
        if (c.Lontano) {
            EXPECT_EQ(r.Avvisi[0].Riga, 2);
            EXPECT_EQ(r.Avvisi[0].Testo, "G2");
            EXPECT_TRUE(r.Avvisi[0].Motivo.endsWith("dal meridiano centrale del fuso " +
                                                    QString::number(c.Fuso)));
        }
    }
}

// One import, one zone: the job's UTM zone when the job's coordinates name one, the first
// point's when they name none or the national grid. The points lie at 45° N, 100 m up; their
// X, Y, Z and their East and North are PROJ's, written out once with
//   cs2cs +proj=longlat +datum=WGS84 +to +proj=geocent +datum=WGS84 -f %.6f
// and, from those X, Y, Z, with
//   cs2cs +proj=geocent +datum=WGS84 +to +proj=utm +zone=<zone used> +datum=WGS84 -f %.4f
TEST_F(ResocontoImportazioni, IPuntiGeocentriciNelFusoDelLavoro) {
    struct PuntoGeocentrico {
        double X, Y, Z, Est, Nord;
    };
    struct CasoLavoro {
        QString Sistema; // the job's coordinates, empty unset
        PuntoGeocentrico Punti[2];
        QString Fuso; // the zone used and where it came from, as the warning names them
        bool Lontano; // the second point lies further than 3.5° from the zone's meridian
    };
    const CasoLavoro casi[] = {
        // 14.5° and 18.7° E: the first point's zone 33, the second 3.7° from 15° E.
        {"",
         {{4373763.407927, 1131132.127102, 4487419.119544, 460592.3510, 4983071.9876},
          {4279175.488978, 1448420.992672, 4487419.119544, 791616.8095, 4989613.1022}},
         "fuso UTM 33 del primo punto",
         true},
        // 12.3° and 13° E, both of zone 33, in the job's zone 32: 3.3° and 4° from 9° E.
        {"UTM32",
         {{4413961.262844, 962399.193477, 4487419.119544, 760090.6478, 4988249.6287},
          {4401874.215665, 1016252.737733, 4487419.119544, 815261.4272, 4990738.2616}},
         "fuso UTM 32 delle coordinate del lavoro",
         true},
        // 12.00011° and 11.99989° E, 17 m apart across 12° E, on the national grid's west
        // zone: the first point's zone 33.
        {"GBOVEST",
         {{4418938.041437, 939283.143375, 4487419.119544, 263562.6436, 4987329.1834},
          {4418941.647993, 939266.175864, 4487419.119544, 263545.3042, 4987329.8260}},
         "fuso UTM 33 del primo punto",
         false},
    };
    ASSERT_FALSE(SistemaLavoroScelto());
    for (const CasoLavoro& c : casi) {
        SCOPED_TRACE(c.Sistema.toStdString());
        Ricomincia();
        if (!c.Sistema.isEmpty()) {
            ASSERT_TRUE(Gmap::SistemaLavoro.Scrivi(c.Sistema));
        }
        QByteArray righe;
        for (int i = 0; i < 2; ++i)
            righe += QStringLiteral("G%1,%2,%3,%4,\n")
                         .arg(i + 1)
                         .arg(c.Punti[i].X, 0, 'f', 6)
                         .arg(c.Punti[i].Y, 0, 'f', 6)
                         .arg(c.Punti[i].Z, 0, 'f', 6)
                         .toLatin1();
        QFile file(Cartella() + "geo.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(righe);
        file.close();
        const ResocontoImportazione r = Ascii(20, "geo.txt");
        const auto letti = RecordDaFuori(File(".vew"));
        ASSERT_EQ(letti.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(letti[i]["EST"].toDouble(), c.Punti[i].Est, 0.001) << i;
            EXPECT_NEAR(letti[i]["NORD"].toDouble(), c.Punti[i].Nord, 0.001) << i;
            EXPECT_NEAR(letti[i]["QUOTA1"].toDouble(), 100.0, 0.002) << i;
        }
        // The warning and the list's heading name the zone and where it came from.
        ASSERT_EQ(r.Avvisi.size(), c.Lontano ? 1 : 0);
        ASSERT_EQ(Testi().size(), c.Lontano ? 1 : 0);
        if (c.Lontano) {
            EXPECT_EQ(r.Avvisi[0].Testo, "G2");
            EXPECT_TRUE(Testi()[0].contains("meridiano centrale del " + c.Fuso + ","))
                << Testi()[0].toStdString();
            EXPECT_EQ(r.TitoloAvvisi, "Punti a più di 3.5° dal meridiano centrale del " + c.Fuso);
        }
    }
}

// One import, one hemisphere: points a few metres either side of the equator, west of
// Greenwich, all go into the first point's hemisphere, or the northern one of the job's UTM
// grid, within a millimetre of PROJ's cs2cs there; a point across the equator from the first
// gets a northing below 0 or above 10,000,000, never one 10,000 km away from its neighbour.
TEST_F(ResocontoImportazioni, IPuntiGeocentriciNellEmisferoDelPrimo) {
    const struct {
        QString Sistema; // the job's coordinates, empty unset
        double Latitudini[2];
        double Longitudine;
        int Fuso;
        bool Sud;
    } casi[] = {
        {"", {0.00005, -0.00004}, -78.5, 17, false},
        {"", {-0.00004, 0.00005}, -78.5, 17, true},
        {"", {-0.00002, 0.00003}, -2.9, 30, true},
        {"UTM17", {-0.00004, 0.00005}, -78.5, 17, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Sistema.toStdString() + " " + std::to_string(c.Latitudini[0]));
        Ricomincia();
        if (!c.Sistema.isEmpty()) {
            ASSERT_TRUE(Gmap::SistemaLavoro.Scrivi(c.Sistema));
        }
        const std::vector<std::array<double, 3>> geografiche = {
            {c.Longitudine, c.Latitudini[0], 50.0},
            {c.Longitudine + 0.00002, c.Latitudini[1], 50.0}};
        const auto geocentriche = CalcoloEsterno(
            "cs2cs",
            {"+proj=longlat", "+datum=WGS84", "+to", "+proj=geocent", "+datum=WGS84", "-f", "%.6f"},
            geografiche);
        ASSERT_EQ(geocentriche.size(), 2u);
        ScriviGeocentriche(geocentriche);
        Ascii(20, "geo.txt");
        QStringList argomenti{
            "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=" + QString::number(c.Fuso),
            "+datum=WGS84"};
        if (c.Sud)
            argomenti << "+south";
        const auto attesi =
            CalcoloEsterno("cs2cs", argomenti + QStringList{"-f", "%.6f"}, geografiche);
        const auto letti = RecordDaFuori(File(".vew"));
        ASSERT_EQ(letti.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(letti[i]["EST"].toDouble(), attesi[size_t(i)][0], 0.001) << i;
            EXPECT_NEAR(letti[i]["NORD"].toDouble(), attesi[size_t(i)][1], 0.001) << i;
        }
    }
}

// A name is refused for a control character wherever it stands, before a character the
// points archive cannot hold; ASCII and the rest of Unicode alike.
TEST(MotivoNomeRifiutato, IlControlloPrimaDeiCaratteriFuoriArchivio) {
    const QString controllo = "nome con caratteri di controllo";
    const QString fuori = "nome con caratteri che l'archivio dei punti non può contenere";
    const struct {
        QString Nome;
        QString Motivo;
    } casi[] = {
        {"P1", {}},
        {"", {}},
        {QStringLiteral("P\u00C0 \u20AC~"), {}}, // in Windows-1252, and a blank
        {QString("P") + QChar(0x01), controllo},
        {QString("P") + QChar(0x1F) + "X", controllo},
        {QString("P") + QChar(0x7F), controllo},
        {QString("P") + QChar(0x85), controllo}, // a control beyond ASCII
        {QStringLiteral("P\u0100"), fuori},
        {QStringLiteral("P\u0100") + QChar(0x09), controllo},
        {QStringLiteral("\u4E00P"), fuori},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(MotivoNomeRifiutato(caso.Nome, 20), caso.Motivo) << caso.Nome.toStdString();
    EXPECT_FALSE(MotivoNomeRifiutato("NOMELUNGO11", 10).isEmpty());
}

// The names of an import compare trimmed and in upper case, as the points check compares them:
// the same other row named, for names of ASCII capitals and for any other, as the key of the
// whole rule gives it.
TEST(NomiPuntiImportazione, NomiConfrontatiSenzaBianchiNeMaiuscole) {
    const QStringList nomi = {"P1",  "p1",   " P1 ", "P1\t", "Pà",      "PÀ", "pÀ ", "",
                              "  ",  "P\tX", "PSS",  "Pß",   "P\u00A0", "Ä1", "ä1",  "P 1",
                              "P1 ", "X9",   "x9",   "X9",   "Ω",       "ω",  "P1",  "p 1"};
    Tabella vuota;
    NomiPuntiImportazione indice(vuota);
    QStringList chiavi;
    for (qsizetype riga = 0; riga < nomi.size(); ++riga) {
        const QString chiave = nomi[riga].trimmed().toUpper();
        const qsizetype prima = chiave.isEmpty() ? -1 : chiavi.indexOf(chiave);
        chiavi << chiave;
        EXPECT_EQ(indice.Nomina(int(riga), nomi[riga]), int(prima)) << riga;
    }
}
