/*
 * Creates dBase tables in the Dati folder of CartellaProgramma, works on them through Tabella,
 * LetturaTabella and ScritturaTabella, and checks the result both through the same classes and
 * from the raw bytes on disk. LeggiDbase takes those bytes apart without using the classes under
 * test and without locking, so it can look at a file that a table still holds open. Many tests
 * start from a closed file made by CreaPunti, reopen it, change it, and compare what is in memory
 * with what reached the disk. An open table holds an exclusive lock, so a test has to close or
 * abandon one object before another can open the same path. The number functions are checked apart
 * from tables, each against a slower reference built from printf, from_chars or a write followed
 * by a read.
 */
#include "platform/EspressioneXBase.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/LettoreDbf.h"
#include "support/LimiteFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

// A dBase III reader of its own, written from the file format and nothing else, to check
// that what Tabella writes is what other programs expect to find.
struct FileDbase {
    // One 32-byte field descriptor reduced to what the tests compare: the name without its zero
    // padding, the type letter, and the width and decimals taken as unsigned bytes.
    struct Campo {
        QByteArray Nome;
        char Tipo;
        int Larghezza;
        int Decimali;
    };
    // These defaults are what LeggiDbase hands back for a file too short to hold a header, so a
    // caller then sees zero records, no fields and no rows.
    int Versione = 0;
    int Anno = 0, Mese = 0, Giorno = 0;
    int Record = 0;
    // Counts everything before the first record, terminator included: four fields give 32 + 4 * 32
    // + 1 = 161.
    int LunghezzaIntestazione = 0;
    // One more than the sum of the field widths, because the delete flag is part of the record.
    int LunghezzaRecord = 0;
    QList<Campo> Campi;
    char Terminatore = 0;
    QList<QByteArray> Righe; // delete flag included
    QByteArray Coda;         // what follows the last record
};

// Reads two bytes with the low one first: 0xA1 0x00 gives 161. The casts matter because a plain
// char above 127 may be negative and would fill the upper bits of the result. The caller must make
// sure that da + 1 is inside the array.
int Parola(const QByteArray& b, int da) {
    return static_cast<unsigned char>(b[da]) | static_cast<unsigned char>(b[da + 1]) << 8;
}

// Loads the whole file and then follows the lengths stated in its own header, so rows and tail are
// looked for where any reader relying on the header would look. A file that cannot be opened fails
// the expectation and then gives the empty result, since nothing is read from it.
FileDbase LeggiDbase(const QString& percorso) {
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    FileDbase f;
    // Thirty-two header bytes and a terminator are the least a table can have; the fixed offsets
    // used below would fall outside anything much shorter.
    if (b.size() < 33)
        return f;
    f.Versione = static_cast<unsigned char>(b[0]);
    // The header stores years since 1900 in one byte: 126 stands for 2026.
    f.Anno = 1900 + static_cast<unsigned char>(b[1]);
    f.Mese = b[2];
    f.Giorno = b[3];
    // The count takes four bytes, joined here from two words with the low word first.
    f.Record = Parola(b, 4) | Parola(b, 6) << 16;
    f.LunghezzaIntestazione = Parola(b, 8);
    f.LunghezzaRecord = Parola(b, 10);
    // Descriptors start at byte 32 and the terminator takes the last header byte. With a header of
    // 161 bytes, d takes 32, 64, 96 and 128, then 160 + 32 exceeds 160 and the loop ends.
    for (int d = 32; d + 32 <= f.LunghezzaIntestazione - 1; d += 32) {
        // The name has a slot of 11 bytes filled up with zeros, so it is cut at the first zero
        // before being compared.
        const QByteArray nome = b.mid(d, 11);
        f.Campi.append({nome.left(nome.indexOf('\0')), b[d + 11],
                        static_cast<unsigned char>(b[d + 16]),
                        static_cast<unsigned char>(b[d + 17])});
    }
    f.Terminatore = b[f.LunghezzaIntestazione - 1];
    // Each row keeps its delete flag at index 0, so the first field starts at index 1 in the
    // offsets the tests use.
    for (int r = 0; r < f.Record; ++r)
        f.Righe.append(b.mid(f.LunghezzaIntestazione + r * f.LunghezzaRecord, f.LunghezzaRecord));
    // The tests expect a lone 0x1A here. Bytes of old records remaining after a table got shorter
    // would also end up here and be noticed.
    f.Coda = b.mid(f.LunghezzaIntestazione + f.Record * f.LunghezzaRecord);
    return f;
}

// The tests lean on this layout by position: NUM is 0, EST 1, NORD 2, QUOTA1 3, NOTA1 4. A record
// is 1 + 10 + 14 + 14 + 10 + 15 = 64 bytes and NOTA1 starts at byte 49. Changing a width here
// means changing the offsets and sizes written out in the tests.
const QList<DefinizioneCampo> CampiPunti = {{"NUM", 'C', 10, 0},
                                            {"EST", 'N', 14, 4},
                                            {"NORD", 'N', 14, 4},
                                            {"QUOTA1", 'N', 10, 3},
                                            {"NOTA1", 'C', 15, 0}};

// One fixture serves all the table tests; the aliases declared after it just give the groups their
// own names in the test report while sharing the same helpers.
class TabellaTest : public TestConCartella {
  protected:
    // The name goes through with its case untouched, which lets a test ask for a file in another
    // case than the one on disk and check that the table finds it.
    QString Dati(const QString& nome) const { return CartellaProgramma + "Dati/" + nome; }

    // A points table with one record per name, EST and QUOTA1 as given.
    QString CreaPunti(const QString& nome,
                      const QList<std::tuple<QString, double, double>>& punti) {
        // NORD and NOTA1 are not written, so they stay blank in the file. A file of the same name
        // is replaced, which the tests that loop over cases use to start afresh.
        Tabella t;
        EXPECT_TRUE(t.Crea(Dati(nome), CampiPunti)) << t.Errore().toStdString();
        for (const auto& [num, est, quota] : punti) {
            // Aggiungi returns the index of the new row, and the writes address the row by it.
            const int r = t.Aggiungi();
            EXPECT_TRUE(t.ScriviTesto(r, "NUM", num));
            EXPECT_TRUE(t.ScriviReale(r, "EST", est));
            EXPECT_TRUE(t.ScriviReale(r, "QUOTA1", quota));
        }
        // Closing puts the rows on disk and gives up the lock; without it the caller could not
        // open the returned path.
        EXPECT_TRUE(t.Chiudi());
        return Dati(nome);
    }

    // Lists NUM for every row in table order, rows marked as deleted included, so it shows both
    // the order after a sort and which rows a pack removed.
    static QStringList Nomi(const Tabella& t) {
        QStringList nomi;
        for (int r = 0; r < t.ContaRecord(); ++r)
            nomi << t.LeggiTesto(r, "NUM");
        return nomi;
    }

    // Hidden files are listed too, so a temporary copy remaining after a failed rewrite is caught
    // even if its name starts with a dot. Folders are not listed, and the names come sorted.
    QStringList FileNellaCartella() const {
        return QDir(CartellaProgramma + "Dati").entryList(QDir::Files | QDir::Hidden);
    }
};

using TabellaFile = TabellaTest;
using TabellaCampi = TabellaTest;
using TabellaRiscritture = TabellaTest;
using TabellaPrestazioni = TabellaTest;

// The definitions are given in a loose form on purpose: a lower-case name and type, a date 10 wide
// with 2 decimals, a logical 3 wide. The file must hold them normalised, with the date 8 wide, the
// logical 1 wide and neither with decimals.
TEST_F(TabellaFile, ScriveUnaTabellaDBaseCheAltriLettoriCapiscono) {
    Tabella t;
    ASSERT_TRUE(
        t.Crea(Dati("PROVA.vew"),
               {{"num", 'c', 10, 0}, {"EST", 'N', 14, 4}, {"DATA", 'D', 10, 2}, {"OK", 'L', 3, 0}}))
        << t.Errore().toStdString();
    const int r0 = t.Aggiungi();
    t.ScriviTesto(r0, "NUM", "PT1");
    t.ScriviReale(r0, "EST", 1234.5678);
    t.ScriviData(r0, "DATA", QDate(2026, 3, 15));
    t.ScriviLogico(r0, "OK", true);
    const int r1 = t.Aggiungi();
    // Fields can be addressed by position as well as by name; 0 is NUM. The other fields of this
    // row stay unwritten, so the file shows how blanks are stored.
    t.ScriviTesto(r1, 0, "PT2");
    t.Cancella(r1);
    ASSERT_TRUE(t.Chiudi()) << t.Errore().toStdString();

    const FileDbase f = LeggiDbase(Dati("PROVA.vew"));
    EXPECT_EQ(f.Versione, 0x03);
    const QDate oggi = QDate::currentDate();
    EXPECT_EQ(QDate(f.Anno, f.Mese, f.Giorno), oggi);
    EXPECT_EQ(f.Record, 2);
    EXPECT_EQ(f.LunghezzaIntestazione, 32 + 4 * 32 + 1);
    EXPECT_EQ(f.LunghezzaRecord, 1 + 10 + 14 + 8 + 1);
    ASSERT_EQ(f.Campi.size(), 4);
    // What the header must say after normalisation, which differs from what was passed to Crea for
    // the first, third and fourth field.
    const QList<std::tuple<QByteArray, char, int, int>> attesi = {
        {"NUM", 'C', 10, 0}, {"EST", 'N', 14, 4}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const auto& [nome, tipo, larghezza, decimali] = attesi[i];
        EXPECT_EQ(f.Campi[i].Nome, nome);
        EXPECT_EQ(f.Campi[i].Tipo, tipo);
        EXPECT_EQ(f.Campi[i].Larghezza, larghezza);
        EXPECT_EQ(f.Campi[i].Decimali, decimali);
    }
    EXPECT_EQ(f.Terminatore, '\x0D');
    ASSERT_EQ(f.Righe.size(), 2);
    // 1234.5678 has 9 characters, so 5 blanks align it to the right in its 14, while the text is
    // padded on the right instead.
    EXPECT_EQ(f.Righe[0], QByteArray(" ") + "PT1       " + "     1234.5678" + "20260315" + "T");
    // The flag and PT2 take 4 of the 34 bytes. The other 30 are blanks: 7 to fill NUM, then 14 + 8
    // + 1 for the fields never written.
    EXPECT_EQ(f.Righe[1], QByteArray("*PT2") + QByteArray(30, ' '));
    EXPECT_EQ(f.Coda, QByteArray("\x1A"));
}

TEST_F(TabellaFile, TabellaVuotaHaIntestazioneEFine) {
    Tabella t;
    ASSERT_TRUE(t.Crea(Dati("VUOTA.DBW"), {{"NOME", 'C', 30, 0}}));
    ASSERT_TRUE(t.Chiudi());
    const FileDbase f = LeggiDbase(Dati("VUOTA.DBW"));
    EXPECT_EQ(f.Record, 0);
    EXPECT_EQ(f.Terminatore, '\x0D');
    EXPECT_EQ(f.Coda, QByteArray("\x1A"));
    // The smallest whole table with one field: 32 bytes of header, 32 of descriptor, the
    // terminator and the end mark, 66 in all.
    EXPECT_EQ(ContenutoFile(Dati("VUOTA.DBW")).size(), 32 + 32 + 1 + 1);
}

TEST_F(TabellaFile, RiapreStrutturaEValoriSenzaRiguardoAlleMaiuscole) {
    {
        Tabella t;
        ASSERT_TRUE(t.Crea(Dati("Punti.VEW"), CampiPunti));
        const int r = t.Aggiungi();
        // The text holds an accent and a euro sign to show that each character takes a single byte
        // in the file, not its UTF-8 sequence.
        t.ScriviTesto(r, "num", QString::fromUtf8(" perché €"));
        t.ScriviReale(r, "Est", -12.5);
        // Position 3 is QUOTA1; the value is read back by name further down.
        t.ScriviIntero(r, 3, 7);
        ASSERT_TRUE(t.Chiudi());
    }
    Tabella t;
    ASSERT_TRUE(t.Apri(Dati("PUNTI.vew"))) << t.Errore().toStdString();
    // The path reported is the one found on disk, not the spelling passed to Apri.
    EXPECT_EQ(t.Percorso(), Dati("Punti.VEW"));
    EXPECT_EQ(t.Struttura(), CampiPunti);
    ASSERT_EQ(t.ContaRecord(), 1);
    // Leading blanks belong to a character value, the padding on the right does not.
    EXPECT_EQ(t.LeggiTesto(0, "NUM"), QString::fromUtf8(" perché €"));
    // Nine characters, nine bytes, then one blank to reach the width of 10.
    EXPECT_EQ(t.LeggiGrezzo(0, "NUM"), QByteArray(" perch\xE9 \x80 "));
    // A number read as text comes without its alignment: the field holds 6 blanks before these 8
    // characters.
    EXPECT_EQ(t.LeggiTesto(0, "EST"), "-12.5000");
    EXPECT_DOUBLE_EQ(t.LeggiReale(0, 1), -12.5);
    EXPECT_EQ(t.LeggiIntero(0, "quota1"), 7);
    EXPECT_EQ(t.PosizioneCampo("nota1"), 4);
    EXPECT_EQ(t.PosizioneCampo("MANCA"), -1);
}

TEST_F(TabellaFile, ByteComeSonoSenzaCopia) {
    const QString percorso = CreaPunti("GREZZO.vew", {{"A", 1, 1}, {"B", 2, 2}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    // The view covers the full width of the field, padding included, unlike LeggiTesto, which
    // drops the blanks on the right.
    EXPECT_EQ(t.Grezzo(1, 0), std::string_view("B         "));
    // Cut or padded to the width, stored as given.
    ASSERT_TRUE(t.ScriviGrezzo(0, "NUM", "citt\xE0"));
    // Seventeen characters go into a field of 10: the first ten are stored and the call still
    // succeeds.
    ASSERT_TRUE(t.ScriviGrezzo(1, 0, "UNNOMELUNGHISSIMO"));
    // Raw bytes are refused for a numeric field, even when they look like a number, and for a row
    // that does not exist.
    EXPECT_FALSE(t.ScriviGrezzo(0, "EST", "12"));
    EXPECT_FALSE(t.ScriviGrezzo(5, "NUM", "X"));
    // The refused write of 12 has not touched the number that was there.
    EXPECT_EQ(t.Grezzo(0, 1), std::string_view("        1.0000"));
    ASSERT_TRUE(t.Chiudi());
    const FileDbase f = LeggiDbase(percorso);
    EXPECT_EQ(f.Righe[0].mid(1, 10), QByteArray("citt\xE0     "));
    EXPECT_EQ(f.Righe[1].mid(1, 10), QByteArray("UNNOMELUNG"));
}

// A duplicate holds every byte of its source but the deletion mark, even of a deleted row.
TEST_F(TabellaFile, DuplicaCopiaOgniCampoComE) {
    const QString percorso = CreaPunti("DUPLICA.vew", {{"A", 1.25, 2}, {"B", 3, 4}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    ASSERT_TRUE(t.ScriviTesto(0, "NOTA1", "bordo"));
    t.Cancella(1);
    // Duplica appends the copy at the end and returns its index, so two rows become three and then
    // four. The missing source row 7 gives -1 and adds nothing, which is why the file has 4
    // records.
    EXPECT_EQ(t.Duplica(0), 2);
    EXPECT_EQ(t.Duplica(1), 3);
    EXPECT_EQ(t.Duplica(7), -1);
    ASSERT_TRUE(t.Chiudi());
    const FileDbase f = LeggiDbase(percorso);
    ASSERT_EQ(f.Record, 4);
    EXPECT_EQ(f.Righe[2], f.Righe[0]);
    // The comparison skips byte 0: the source row is marked with an asterisk, its copy is not.
    EXPECT_EQ(f.Righe[3], ' ' + f.Righe[1].mid(1));
}

TEST_F(TabellaFile, ModificheScritteAlLoroPostoEAggiunteInCoda) {
    const QString percorso =
        CreaPunti("MODIF.vew", {{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}, {"D", 4, 4}, {"E", 5, 5}});
    // A picture of the file before the changes, against which the rows that were not touched must
    // still match byte for byte.
    const FileDbase prima = LeggiDbase(percorso);
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    t.ScriviTesto(0, "NOTA1", "prima");
    t.ScriviReale(2, "EST", 30);
    t.Cancella(3);
    const int nuova = t.Aggiungi();
    t.ScriviTesto(nuova, "NUM", "F");
    // Salva writes the changes and leaves the table open, so the file is inspected below while the
    // lock is still held.
    ASSERT_TRUE(t.Salva()) << t.Errore().toStdString();

    const FileDbase dopo = LeggiDbase(percorso);
    EXPECT_EQ(dopo.Record, 6);
    EXPECT_EQ(dopo.Coda, QByteArray("\x1A"));
    EXPECT_EQ(dopo.Righe[1], prima.Righe[1]);
    EXPECT_EQ(dopo.Righe[4], prima.Righe[4]);
    // 1 + 10 + 14 + 14 + 10 = 49 is where NOTA1 begins, and its 15 bytes run to the end of the
    // record.
    EXPECT_EQ(dopo.Righe[0].mid(1 + 10 + 14 + 14 + 10), QByteArray("prima          "));
    EXPECT_EQ(dopo.Righe[2].mid(1 + 10, 14), QByteArray("       30.0000"));
    EXPECT_EQ(dopo.Righe[3], '*' + prima.Righe[3].mid(1));
    // A record is 64 bytes: the flag and the F take two, so 62 blanks follow.
    EXPECT_EQ(dopo.Righe[5], QByteArray(" F") + QByteArray(62, ' '));

    // Row 5 was appended before Salva and is by now an ordinary record of the file. Writing to it
    // again must replace F with G where it stands, not add a seventh record.
    t.ScriviTesto(5, "NUM", "G");
    ASSERT_TRUE(t.Chiudi());
    ASSERT_TRUE(t.Apri(percorso));
    EXPECT_EQ(Nomi(t), QStringList({"A", "B", "C", "D", "E", "G"}));
    EXPECT_DOUBLE_EQ(t.LeggiReale(2, "EST"), 30);
    EXPECT_TRUE(t.Cancellato(3));
}

TEST_F(TabellaFile, LeggeEModificaUnaTabellaScrittaDaUnAltroProgramma) {
    // Built byte by byte as a Clipper program writes it, with names in lower case.
    QByteArray file(32, '\0');
    // The bytes set from here on are the version, the date (31 December 1999), the record count
    // and the two lengths. The lengths, 97 and 17, fit in one byte, so their high bytes stay at
    // the zeros the array was filled with.
    file[0] = 0x03;
    file[1] = 99;
    file[2] = 12;
    file[3] = 31;
    file[4] = 2;
    file[8] = 32 + 2 * 32 + 1;
    file[10] = 1 + 8 + 8;
    // Builds a descriptor from zeros, with the name at byte 0, the type at 11, the width at 16 and
    // the decimals at 17. The zeros after the name also act as its terminator.
    const auto campo = [](const char* nome, char tipo, char larghezza, char decimali) {
        QByteArray descrittore(32, '\0');
        descrittore.replace(0, static_cast<qsizetype>(std::strlen(nome)), nome);
        descrittore[11] = tipo;
        descrittore[16] = larghezza;
        descrittore[17] = decimali;
        return descrittore;
    };
    file += campo("nome", 'C', 8, 0) + campo("quota", 'N', 8, 3) + '\x0D';
    // Two records of 17 bytes each, flag, name and number, the second marked as deleted, then the
    // end mark.
    file += QByteArray(" ") + "Cava    " + " 123.456" + "*" + "Sasso   " + "  -1.500" + '\x1A';
    QFile scritto(Dati("CLIPPER.DBF"));
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    scritto.write(file);
    scritto.close();

    Tabella t;
    ASSERT_TRUE(t.Apri(Dati("clipper.dbf"))) << t.Errore().toStdString();
    // The names stored in lower case are reported in upper case, and the lookups below succeed in
    // either.
    EXPECT_EQ(t.Struttura(), QList<DefinizioneCampo>({{"NOME", 'C', 8, 0}, {"QUOTA", 'N', 8, 3}}));
    ASSERT_EQ(t.ContaRecord(), 2);
    EXPECT_EQ(t.LeggiTesto(0, "Nome"), "Cava");
    EXPECT_DOUBLE_EQ(t.LeggiReale(0, "QUOTA"), 123.456);
    EXPECT_TRUE(t.Cancellato(1));
    EXPECT_DOUBLE_EQ(t.LeggiReale(1, "QUOTA"), -1.5);
    t.ScriviReale(1, "QUOTA", 2);
    ASSERT_TRUE(t.Chiudi());
    const QByteArray dopo = ContenutoFile(Dati("CLIPPER.DBF"));
    // Changing a field overwrites the record where it is: the file neither grows nor gets a second
    // end mark.
    EXPECT_EQ(dopo.size(), file.size());
    // The second record starts at 32 + 64 + 1 + 17 = 114. It keeps its deletion mark although one
    // of its fields was rewritten.
    EXPECT_EQ(dopo.mid(32 + 64 + 1 + 17), QByteArray("*") + "Sasso   " + "   2.000" + '\x1A');
}

TEST_F(TabellaFile, AperturaEsclusivaAncheTraProgrammi) {
    const QString percorso = CreaPunti("ESCL.vew", {{"A", 1, 1}});
    Tabella prima;
    ASSERT_TRUE(prima.Apri(percorso));
    // The lock works between two objects of the same process too, not just between programs.
    Tabella seconda;
    EXPECT_FALSE(seconda.Apri(percorso));
    EXPECT_TRUE(seconda.Errore().contains("già aperto")) << seconda.Errore().toStdString();
    // Another program sees the lock...
    EXPECT_EQ(QProcess::execute("flock", {"-n", percorso, "true"}), 1);
    prima.Chiudi();
    // With -n, flock does not wait: it exits with 1 if the file is locked by someone else, and
    // otherwise runs true and exits with 0.
    EXPECT_EQ(QProcess::execute("flock", {"-n", percorso, "true"}), 0);

    // ...and its lock is seen here.
    // flock holds the lock for as long as cat waits on its input.
    QProcess altro;
    altro.start("flock", {percorso, "cat"});
    ASSERT_TRUE(altro.waitForStarted());
    bool rifiutata = false;
    // A started process need not have taken the lock yet, so the opening is tried until it is
    // refused, at most 250 times with 20 ms between them, about five seconds.
    for (int tentativo = 0; tentativo < 250 && !rifiutata; ++tentativo) {
        rifiutata = !seconda.Apri(percorso);
        // An attempt that succeeded must let go of the file at once, or this table's own lock
        // would keep flock from ever getting it.
        seconda.Chiudi();
        if (!rifiutata)
            QThread::msleep(20);
    }
    // The end of its input makes cat finish, flock then exits and the lock goes with it, so the
    // last opening can succeed.
    altro.closeWriteChannel();
    ASSERT_TRUE(altro.waitForFinished());
    EXPECT_TRUE(rifiutata);
    EXPECT_TRUE(seconda.Apri(percorso)) << seconda.Errore().toStdString();
}

// A table opened to be read reads every field as the one opened whole, and a change made all
// the same reaches the file as after Apri: the two files, worked on alike, come out the same
// byte for byte (the date of the last change aside).
TEST_F(TabellaFile, ApertaInLetturaLeggeEScriveComeApertaIntera) {
    const QList<std::tuple<QString, double, double>> punti = {
        {"A", 1.5, 10}, {"B", -2, 20}, {"C", 3.25, 30}, {"D", 4, 40}};
    // Each case is one piece of work run alike on both tables. Its result also decides how the
    // tables are left: true closes them, false abandons them.
    const struct {
        const char* Caso;
        std::function<bool(Tabella&)> Lavoro; // false: abandoned instead of closed
    } casi[] = {
        {"nessuna modifica, chiusa", [](Tabella&) { return true; }},
        {"nessuna modifica, abbandonata", [](Tabella&) { return false; }},
        {"un campo", [](Tabella& t) { return t.ScriviTesto(2, "NOTA1", "cambiata") && t.Salva(); }},
        {"un record in coda",
         [](Tabella& t) { return t.ScriviReale(t.Aggiungi(), "EST", 5) && t.Salva(); }},
        {"record riservati e duplicati",
         [](Tabella& t) {
             // Reserving room must not count as adding rows: with four rows in the table, the two
             // duplicates still get indexes 4 and 5.
             t.Riserva(40);
             return t.Duplica(0) == 4 && t.Duplica(3) == 5;
         }},
        {"inserito in mezzo", [](Tabella& t) { return t.Inserisci(1); }},
        {"cancellato e compattato", [](Tabella& t) { return t.Cancella(1) && t.Compatta(); }},
        {"ordinata", [](Tabella& t) { return t.Ordina("EST", true); }},
        {"azzerata", [](Tabella& t) { return t.Azzera(); }},
    };
    // Year, month and day are bytes 1 to 3 of the header.
    const auto senzaData = [](QByteArray byte) { return byte.remove(1, 3); };
    for (const auto& caso : casi) {
        // Both files are made anew for each case, so that what one case did to them cannot reach
        // the next.
        const QString intera = CreaPunti("INTERA.vew", punti);
        const QString mappata = CreaPunti("MAPPATA.vew", punti);
        Tabella a, b;
        ASSERT_TRUE(a.Apri(intera));
        ASSERT_TRUE(b.ApriInLettura(mappata)) << b.Errore().toStdString();
        EXPECT_EQ(b.Percorso(), mappata);
        ASSERT_EQ(b.Struttura(), a.Struttura());
        ASSERT_EQ(b.ContaRecord(), a.ContaRecord());
        // A third opinion on the bytes, independent of both ways of opening, read while the tables
        // are open.
        const FileDbase file = LeggiDbase(mappata);
        for (int r = 0; r < b.ContaRecord(); ++r) {
            EXPECT_EQ(b.Cancellato(r), a.Cancellato(r));
            // Runs along the record as the fields are visited: 1, 11, 25, 39 and 49 for the five
            // fields.
            int inizio = 1; // after the delete flag
            for (int c = 0; c < b.Struttura().size(); ++c) {
                const int larghezza = CampiPunti[c].Larghezza;
                EXPECT_EQ(b.Grezzo(r, c), a.Grezzo(r, c)) << r << ' ' << c;
                EXPECT_EQ(b.LeggiGrezzo(r, c), file.Righe[r].mid(inizio, larghezza));
                inizio += larghezza;
            }
        }
        const bool chiusaA = caso.Lavoro(a), chiusaB = caso.Lavoro(b);
        // Both must succeed or fail alike before their contents are worth comparing.
        ASSERT_EQ(chiusaB, chiusaA) << caso.Caso;
        EXPECT_EQ(Nomi(b), Nomi(a)) << caso.Caso;
        if (chiusaA) {
            ASSERT_TRUE(a.Chiudi());
            ASSERT_TRUE(b.Chiudi()) << caso.Caso << ": " << b.Errore().toStdString();
        } else {
            // Leaves the files as they are and frees both, so that they can be opened again below.
            a.Abbandona();
            b.Abbandona();
        }
        EXPECT_EQ(senzaData(ContenutoFile(mappata)), senzaData(ContenutoFile(intera))) << caso.Caso;
        // The file is free again, and opened to be read a second time reads the change.
        ASSERT_TRUE(b.ApriInLettura(mappata)) << caso.Caso;
        ASSERT_TRUE(a.Apri(intera));
        EXPECT_EQ(Nomi(b), Nomi(a)) << caso.Caso;
        // The next case creates the same two files again, and creating over a file that is still
        // open is refused.
        a.Abbandona();
        b.Abbandona();
    }
}

// Opening to read still takes the exclusive lock, so even two readers exclude each other. The
// table is empty to cover the case in which there are no record bytes at all.
TEST_F(TabellaFile, ApertaInLetturaEsclusivaEVuota) {
    const QString percorso = CreaPunti("LETTURA.vew", {});
    Tabella lettura;
    ASSERT_TRUE(lettura.ApriInLettura(percorso));
    EXPECT_EQ(lettura.ContaRecord(), 0);
    Tabella seconda;
    EXPECT_FALSE(seconda.Apri(percorso));
    EXPECT_FALSE(seconda.ApriInLettura(percorso));
    EXPECT_TRUE(seconda.Errore().contains("già aperto")) << seconda.Errore().toStdString();
    // A table opened to be read accepts an append, and closing it puts the new record in the file,
    // as the next opening confirms.
    ASSERT_GE(lettura.Aggiungi(), 0);
    ASSERT_TRUE(lettura.Chiudi());
    ASSERT_TRUE(seconda.ApriInLettura(percorso));
    EXPECT_EQ(seconda.ContaRecord(), 1);
    // The same object can be used again after Chiudi; a missing file is reported just as Apri
    // reports it.
    EXPECT_FALSE(lettura.ApriInLettura(Dati("MANCA.vew")));
    EXPECT_TRUE(lettura.Errore().contains("non trovato"));
}

TEST_F(TabellaFile, FileMancanteONonTabella) {
    Tabella t;
    EXPECT_FALSE(t.Apri(Dati("MANCA.vew")));
    EXPECT_TRUE(t.Errore().contains("non trovato"));
    QFile testo(Dati("TESTO.vew"));
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    testo.write("non sono una tabella\r\n");
    testo.close();
    // The file has 22 bytes, fewer than a header needs, and must be told apart from a missing one
    // by its message. After the refusal the object counts as not open.
    EXPECT_FALSE(t.Apri(Dati("TESTO.vew")));
    EXPECT_TRUE(t.Errore().contains("non è una tabella")) << t.Errore().toStdString();
    EXPECT_FALSE(t.Aperta());
}

TEST_F(TabellaCampi, NumeriConPuntoAllineatiERifiutatiQuandoNonEntrano) {
    // The program's locale must not change what is written.
    const QLocale prima;
    // Italian uses a comma for decimals, so any formatting that follows the locale would show up
    // as a comma in the bytes checked below.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Tabella t;
    ASSERT_TRUE(
        t.Crea(Dati("NUMERI.vew"), {{"Q", 'N', 10, 3}, {"P", 'N', 5, 2}, {"I", 'N', 4, 0}}));
    const int r = t.Aggiungi();
    struct Caso {
        const char* Campo;
        double Valore;
        bool Entra;
        QByteArray Scritto;
    };
    // The order matters, since all cases write to the same row: a refused value must leave the
    // bytes of the one accepted before it. 1234567.123 needs 11 characters in 10, so 999999.999
    // stays; 99.996 rounds to 100.00, 6 characters in 5, so 99.99 stays. Halves go away from zero
    // (0.125 to 0.13), and -0.0004 loses its sign when it rounds to zero.
    const QList<Caso> casi = {
        {"Q", 1.5, true, "     1.500"},
        {"Q", -0.0004, true, "     0.000"},
        {"Q", 999999.999, true, "999999.999"},
        {"Q", 1234567.123, false, "999999.999"},
        {"P", 0.125, true, " 0.13"},
        {"P", -0.125, true, "-0.13"},
        {"P", 99.994, true, "99.99"},
        {"P", 99.996, false, "99.99"},
        {"I", -999, true, "-999"},
        {"I", 12345, false, "-999"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(t.ScriviReale(r, c.Campo, c.Valore), c.Entra) << c.Campo << " " << c.Valore;
        EXPECT_EQ(t.LeggiGrezzo(r, c.Campo), c.Scritto) << c.Campo << " " << c.Valore;
    }
    // The last case was a refusal, so its message is still the current one.
    EXPECT_TRUE(t.Errore().contains("non entra")) << t.Errore().toStdString();
    EXPECT_TRUE(t.ScriviIntero(r, "Q", 42));
    // An integer written to a field with decimals gets them as zeros.
    EXPECT_EQ(t.LeggiGrezzo(r, "Q"), "    42.000");
    EXPECT_FALSE(t.ScriviIntero(r, "I", 10000));
    // A value that is not a number has no written form and is refused like one that does not fit.
    EXPECT_FALSE(t.ScriviReale(r, "Q", std::nan("")));
    // The default locale belongs to the whole process, so tests that run later would inherit the
    // Italian one.
    QLocale::setDefault(prima);
    EXPECT_TRUE(t.Chiudi());
}

// A number copied between tables is written as reading and writing it would write it, bytes
// and refusals alike, whatever shape the source's bytes have (a table written by another
// program): hand-picked shapes and random ones, into fields of equal and other widths,
// decimals and types.
// Random texts for numeric fields: every other one a run of blanks, signs, points and digits
// from 1 to `lunghezza` long, the rest numbers up to `ampiezza` written with 0 to 4 decimals.
QList<QByteArray> TestiNumericiCasuali(int quanti, int lunghezza, double ampiezza, unsigned seme) {
    // The seed comes from the caller, so each run draws the same texts and a failure can be
    // repeated.
    std::mt19937 caso(seme);
    // The range 0 to 12 matches the 13 characters of the string indexed below: blank, minus, point
    // and ten digits.
    std::uniform_int_distribution<int> carattere(0, 12), lunghezze(1, lunghezza), decimali(0, 4);
    std::uniform_real_distribution<double> valore(-ampiezza, ampiezza);
    QList<QByteArray> testi;
    for (int i = 0; i < quanti; ++i) {
        QByteArray t;
        // Odd indexes give loose characters, mostly not valid numbers, and even ones properly
        // written numbers, so both refusals and successes are covered.
        if (i % 2) {
            for (int k = lunghezze(caso); k > 0; --k)
                t += " -.0123456789"[carattere(caso)];
        } else {
            // These are not held to `lunghezza`: -999999.1234 has 12 characters. A caller that
            // needs a fixed width cuts or pads them itself.
            t = QByteArray::number(valore(caso), 'f', decimali(caso));
        }
        testi.append(t);
    }
    return testi;
}

// The source, byte by byte, as another program may write it: every text in three fields
// 10 wide, A numeric with 3 decimals, B numeric with none, C float with 2.
bool ScriviForme(const QString& percorso, const QList<QByteArray>& testi) {
    QByteArray file(32, '\0');
    file[0] = 0x03;
    const qint32 record = qint32(testi.size());
    // The count takes the four bytes from offset 4; copied as it lies in memory, it has its low
    // byte first on a little-endian machine, which is the order Parola reads.
    std::memcpy(file.data() + 4, &record, 4);
    // 32 + 96 + 1 = 129 does not fit a signed char, hence the cast: the bit pattern is right, and
    // a reader has to take the byte as unsigned.
    file[8] = char(32 + 3 * 32 + 1);
    file[10] = 1 + 3 * 10;
    const auto campo = [](const char* nome, char tipo, char decimali) {
        QByteArray descrittore(32, '\0');
        descrittore.replace(0, qsizetype(std::strlen(nome)), nome);
        descrittore[11] = tipo;
        descrittore[16] = 10;
        descrittore[17] = decimali;
        return descrittore;
    };
    file += campo("A", 'N', 3) + campo("B", 'N', 0) + campo("C", 'F', 2) + '\x0D';
    // Nothing is padded here: the record length of 31 set above holds for texts of exactly 10
    // bytes.
    for (const QByteArray& t : testi)
        file += " " + t + t + t;
    file += '\x1A';
    QFile scritto(percorso);
    if (!scritto.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure, so that no test runs on half a source file.
    return scritto.write(file) == file.size();
}

TEST_F(TabellaCampi, CopiaRealeScriveComeLetturaEScrittura) {
    QList<QByteArray> testi = {"     1.500", "    -1.500", "     0.000",  "    -0.000",
                               "    00.500", "   123.45 ", "1.500     ",  "          ",
                               "   1e3    ", "    +1.000", "   123.4567", "9999999999",
                               "999999.999", "-99999.999", "         7",  "        -0",
                               "        07", "     12.  ", "       .50",  "  1 2.000 "};
    // The final true cuts a text longer than 10 to its first ten characters; shorter ones are
    // padded on the left.
    for (const QByteArray& t : TestiNumericiCasuali(3000, 10, 1e6, 76))
        testi.append(t.rightJustified(10, ' ', true));
    ASSERT_TRUE(ScriviForme(Dati("FORME.DBF"), testi));
    Tabella sorgente, copiata, riscritta;
    ASSERT_TRUE(sorgente.Apri(Dati("FORME.DBF"))) << sorgente.Errore().toStdString();
    ASSERT_EQ(sorgente.ContaRecord(), testi.size());
    // Three fields shaped like those of the source, a wider one, one with other decimals and a
    // character field. Each source field goes into each of them, 18 pairs a row.
    const QList<DefinizioneCampo> campi = {{"A", 'N', 10, 3}, {"B", 'N', 10, 0}, {"C", 'F', 10, 2},
                                           {"D", 'N', 12, 3}, {"E", 'N', 10, 1}, {"T", 'C', 10, 0}};
    ASSERT_TRUE(copiata.Crea(Dati("COPIATA.vew"), campi));
    ASSERT_TRUE(riscritta.Crea(Dati("RISCRITTA.vew"), campi));
    int veloci = 0;
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        const int c = copiata.Aggiungi(), w = riscritta.Aggiungi();
        for (int da = 0; da < 3; ++da)
            for (int a = 0; a < campi.size(); ++a) {
                // All three source fields are written in turn into the same target row. When one
                // is refused, the earlier bytes must remain, and the comparison of raw bytes below
                // checks that as well.
                const bool copiato = copiata.CopiaReale(c, a, sorgente, r, da);
                // The reference path: the number is read as a double and written again, which the
                // copy must reproduce in result and bytes.
                const bool scritto = riscritta.ScriviReale(w, a, sorgente.LeggiReale(r, da));
                ASSERT_EQ(copiato, scritto) << testi[r].constData() << " " << da << " " << a;
                ASSERT_EQ(copiata.LeggiGrezzo(c, a), riscritta.LeggiGrezzo(w, a))
                    << "\"" << testi[r].constData() << "\" " << da << " " << a;
                veloci += copiato && copiata.LeggiGrezzo(c, a) == testi[r];
            }
    }
    // Many numbers were written as they stood in the source.
    EXPECT_GT(veloci, testi.size() / 10);
    // There is no field 9, so the copy is refused.
    EXPECT_FALSE(copiata.CopiaReale(0, 9, sorgente, 0, 0));
    // Saved, the two are the same file.
    ASSERT_TRUE(copiata.Chiudi());
    // Both tables have to be closed before the files are compared, so that all their rows are on
    // disk.
    ASSERT_TRUE(riscritta.Chiudi());
    EXPECT_EQ(ContenutoFile(Dati("COPIATA.vew")), ContenutoFile(Dati("RISCRITTA.vew")));
}

// Records built as bytes and appended whole against rows appended blank and written field
// by field: the same bytes and the same refusals for numbers in every form (copied into
// fields of the same and of other widths and decimals, the unknown value where refused), text
// cut or padded into a character field; records that are not the table's refused.
TEST_F(TabellaCampi, RecordCostruitoComeRigaScrittaCampoPerCampo) {
    const QList<DefinizioneCampo> campi = {{"A", 'N', 10, 3},
                                           {"B", 'N', 10, 0},
                                           {"C", 'F', 10, 2},
                                           {"D", 'N', 12, 3},
                                           {"T", 'C', 4, 0}};
    QList<QByteArray> testi = {"     1.500", "    -0.000", "   1e3    ", "  123.4567",
                               "9999999999", "          ", "         7", "  x       "};
    for (const QByteArray& t : TestiNumericiCasuali(500, 10, 1e6, 77))
        testi.append(t.rightJustified(10, ' ', true));
    ASSERT_TRUE(ScriviForme(Dati("FORME.DBF"), testi));
    Tabella sorgente, costruita, scritta;
    ASSERT_TRUE(sorgente.Apri(Dati("FORME.DBF"))) << sorgente.Errore().toStdString();
    ASSERT_TRUE(costruita.Crea(Dati("COSTRUITA.vew"), campi));
    ASSERT_TRUE(scritta.Crea(Dati("SCRITTA.vew"), campi));
    // A blank record has the exact length of the table's records, 47 bytes here: the flag and the
    // five widths. It is the starting point for the record functions.
    QByteArray record = costruita.RecordVuoto();
    ASSERT_EQ(record.size(), 1 + 10 + 10 + 10 + 12 + 4);
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        // A new blank record for each row, or bytes of the previous one would show through where a
        // field is refused.
        record = costruita.RecordVuoto();
        const int w = scritta.Aggiungi();
        for (int a = 0; a < 4; ++a) {
            const QByteArray prima = record;
            // Shifts the source field with the row: row 0 uses 0, 1, 2, 0 and row 1 uses 1, 2, 0,
            // 1. Within three rows each target field has met all three source fields.
            const int da = (r + a) % 3;
            const bool copiato = costruita.CopiaRealeNelRecord(record, a, sorgente, r, da);
            ASSERT_EQ(copiato, scritta.CopiaReale(w, a, sorgente, r, da)) << testi[r].constData();
            if (!copiato) {
                // A refused copy must leave the record untouched, because the caller goes on to
                // write a substitute into the same bytes.
                EXPECT_EQ(record, prima);
                // 999999.999 is rounded to the decimals of each field: with none it becomes
                // 1000000, with two 1000000.00, which fills all 10 characters, and with three it
                // stays as it is.
                ASSERT_EQ(costruita.ScriviRealeNelRecord(record, a, 999999.999),
                          scritta.ScriviReale(w, a, 999999.999));
            }
        }
        // The texts are longer or shorter than the 4 bytes of T once trimmed: 9999999999 is cut to
        // 9999, and 7 is followed by three blanks.
        ASSERT_TRUE(costruita.ScriviGrezzoNelRecord(record, 4, testi[r].trimmed().toStdString()));
        ASSERT_TRUE(scritta.ScriviGrezzo(w, 4, testi[r].trimmed().toStdString()));
        // Both tables gain one row per pass, so the index returned must be the one Aggiungi gave
        // for the other table.
        ASSERT_EQ(costruita.AggiungiRecord(record), w);
        // Bytes as they are between fields of the same type, width and decimals only.
        QByteArray copiato = costruita.RecordVuoto();
        EXPECT_TRUE(costruita.CopiaCampoNelRecord(copiato, 0, sorgente, r, 0));
        EXPECT_EQ(copiato.mid(1, 10), sorgente.LeggiGrezzo(r, 0));
        // Each refusal has its own mismatch: decimals 3 against 0, then type and decimals
        // together, then width 10 against 12, then a number for a character field.
        EXPECT_FALSE(costruita.CopiaCampoNelRecord(copiato, 1, sorgente, r, 0));
        EXPECT_FALSE(costruita.CopiaCampoNelRecord(copiato, 2, sorgente, r, 1));
        EXPECT_FALSE(costruita.CopiaCampoNelRecord(copiato, 3, sorgente, r, 0));
        EXPECT_FALSE(costruita.CopiaCampoNelRecord(copiato, 4, sorgente, r, 0));
        // Byte 11 is where the second field begins (1 + 10). From there on the record must still
        // be blank after the four refusals.
        EXPECT_EQ(copiato.mid(11), costruita.RecordVuoto().mid(11));
        // Joins the five fields so that one comparison covers the whole row apart from the delete
        // flag.
        ASSERT_EQ(costruita.LeggiGrezzo(w, 0) + costruita.LeggiGrezzo(w, 1) +
                      costruita.LeggiGrezzo(w, 2) + costruita.LeggiGrezzo(w, 3) +
                      costruita.LeggiGrezzo(w, 4),
                  scritta.LeggiGrezzo(w, 0) + scritta.LeggiGrezzo(w, 1) +
                      scritta.LeggiGrezzo(w, 2) + scritta.LeggiGrezzo(w, 3) +
                      scritta.LeggiGrezzo(w, 4))
            << testi[r].constData();
    }
    // Fields of another type, fields and records that are not the table's.
    record = costruita.RecordVuoto();
    // The checks on type and position hold for a loose record as they do for a row of the table,
    // and the record comes out of the three refusals still blank.
    EXPECT_FALSE(costruita.ScriviRealeNelRecord(record, 4, 1));
    EXPECT_FALSE(costruita.ScriviGrezzoNelRecord(record, 0, "1"));
    EXPECT_FALSE(costruita.CopiaRealeNelRecord(record, 9, sorgente, 0, 0));
    EXPECT_EQ(record, costruita.RecordVuoto());
    // Five bytes instead of 47: a record of the wrong length is neither written to nor appended.
    QByteArray corto(5, ' ');
    EXPECT_FALSE(costruita.ScriviRealeNelRecord(corto, 0, 1));
    EXPECT_EQ(costruita.AggiungiRecord(corto), -1);
    // Saved and read back, the two files are one.
    ASSERT_TRUE(costruita.Chiudi());
    ASSERT_TRUE(scritta.Chiudi());
    QFile a(Dati("COSTRUITA.vew")), b(Dati("SCRITTA.vew"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The digits taken from a field's bytes against reading the bytes and writing the number
// back: they are in the written form exactly when that gives them again (15 digits at most),
// and then the digits over the power of ten are the number read. Hand-made and random bytes
// of every width up to 24, in each decimal count up to 4.
TEST(CifreNumeroXBase, FormaScrittaEValoreComeLetturaEScrittura) {
    // Shapes near the edge of the written form: signs alone or doubled, leading zeros, a missing
    // digit on either side of the point, inner blanks, and numbers of 15 and 16 digits around the
    // limit.
    QList<QByteArray> testi = {"1.500",
                               "-1.500",
                               "0.000",
                               "-0.000",
                               "00.500",
                               "123.45 ",
                               "1.500 ",
                               "",
                               "1e3",
                               "+1.000",
                               "123.4567",
                               "-",
                               "7",
                               "-0",
                               "07",
                               "12.",
                               ".50",
                               "1 2.000",
                               "-.5",
                               "--1.0",
                               "1500000.000",
                               "-5000000.125",
                               "999999999999.999",
                               "9999999999999.999",
                               "999999999999999",
                               "1000000000000000",
                               "-99999999999999.9"};
    testi.append(TestiNumericiCasuali(4000, 24, 1e7, 142));
    // Each text is tried at its own length and then in steps of 7 up to 24: one of 5 characters at
    // widths 5, 12 and 19. The empty text starts at width 1, since a field has at least one byte.
    for (const QByteArray& testo : testi)
        for (int larghezza = std::max<int>(1, int(testo.size())); larghezza <= 24; larghezza += 7)
            for (int d = 0; d <= 4; ++d) {
                const QByteArray t = testo.rightJustified(larghezza, ' ');
                // The view points into t, which must outlive it; both last for one turn of the
                // loop.
                const std::string_view grezzo(t.constData(), size_t(t.size()));
                // The trimmed copies are temporaries that live until the end of this statement.
                // That is long enough, because what is kept is a double and not a view.
                const std::optional<double> letto = LeggiNumeroXBase(
                    std::string_view(t.trimmed().constData(), size_t(t.trimmed().size())));
                // True when the text can be read, has at most 15 digits and is given back
                // unchanged by the writer. With 3 decimals 1.500 passes, while 00.500 and -0.000
                // fail because they would be written as 0.500 and 0.000.
                const bool atteso =
                    letto &&
                    std::count_if(t.begin(), t.end(),
                                  [](char c) { return c >= '0' && c <= '9'; }) <= 15 &&
                    FormattaNumeroXBase(*letto, larghezza, d) == t;
                // A marker value: on a refusal the output must not be touched, so 12345 must still
                // be there.
                qint64 cifre = 12345;
                ASSERT_EQ(CifreNumeroXBase(grezzo, d, cifre), atteso)
                    << "\"" << t.constData() << "\" " << d;
                // For 1.500 with 3 decimals the digits are 1500, and 1500 / 1000 is 1.5. Up to 15
                // digits the integer and the power of ten are both exact doubles, so the single
                // division gives the same double as reading the text.
                if (atteso)
                    EXPECT_EQ(double(cifre) / std::pow(10.0, d), *letto)
                        << t.constData() << " " << d;
                else
                    EXPECT_EQ(cifre, 12345);
            }
}

// The written number against printf's exact decimal expansion of the same rounded value
// (a "-" before nothing but zeros dropped): edges of sign, rounding, width and magnitude, and
// random coordinates in every decimal count.
TEST(FormattaNumeroXBase, StesseCifreDiPrintfSuBordiECasuali) {
    // The expected text in steps: round half away from zero, expand with printf, drop the sign of
    // a zero, refuse what is too wide, pad on the left.
    const auto riferimento = [](double valore, int larghezza, int decimali) {
        const double scala = std::pow(10.0, decimali);
        // The rounding comes before printf because the two differ on halves: 2.675 * 100 comes out
        // as 267.5 and rounds to 2.68, while printf given 2.675 would write 2.67.
        const double arrotondato = std::round(valore * scala) / scala;
        // Catches more than the values that were infinite from the start: 1e300 with 17 decimals
        // overflows when scaled.
        if (!std::isfinite(arrotondato))
            return std::optional<QByteArray>();
        // The largest double has 309 digits before the point; sign, point and 17 decimals bring
        // that to 328, within the buffer.
        char testo[400];
        std::snprintf(testo, sizeof testo, "%.*f", decimali, arrotondato);
        QByteArray t(testo);
        // For -0.00 the zeros and the point are 4 of 5 characters, so nothing but the minus is
        // left and it is dropped.
        if (t.startsWith('-') && t.count('0') + t.count('.') == t.size() - 1)
            t.remove(0, 1);
        // Too long means refused, not cut: losing digits would change the number.
        if (t.size() > larghezza)
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(QByteArray(larghezza - t.size(), ' ') + t);
    };
    // Halves at the third decimal and values just below them, carries that add a digit, the
    // smallest positive double, and values that cannot be written at all. 999999.9995 with 3
    // decimals becomes 1000000.000, which needs 11 characters.
    std::vector<double> valori = {0.0,          -0.0,   0.0005, -0.0005,      0.0015,
                                  -0.0004999,   1.0005, 2.675,  -2.675,       999999.9995,
                                  -999999.9995, 9.5,    -9.5,   0.5,          -0.5,
                                  1e14,         -1e14,  4.4e15, 1e15,         123456789012.3456,
                                  1e300,        -1e300, 5e-324, std::nan(""), INFINITY};
    std::mt19937_64 caso(31);
    std::uniform_real_distribution<double> coordinata(-5e6, 5e6);
    for (int i = 0; i < 2000; ++i)
        valori.push_back(coordinata(caso));
    // Crosses each value with each count of decimals and each width, so that the same number is
    // met both fitting and not fitting.
    for (const double v : valori)
        for (const int decimali : {0, 1, 2, 3, 4, 6, 15, 17})
            for (const int larghezza : {1, 5, 10, 14, 20, 40})
                EXPECT_EQ(FormattaNumeroXBase(v, larghezza, decimali),
                          riferimento(v, larghezza, decimali))
                    << v << " " << larghezza << " " << decimali;
}

// Numbers to write into fields: the edges of sign, rounding half away from zero, magnitude,
// width and finiteness, and random coordinates and small values.
std::vector<double> NumeriDaScrivere() {
    // 999999999999999.4 and 1e15 stand on the two sides of fifteen integer digits. The two zeros
    // differ in sign alone, which the tests that compare bits can tell.
    std::vector<double> valori = {0.0,
                                  -0.0,
                                  0.0005,
                                  -0.0005,
                                  0.0015,
                                  -0.0004999,
                                  1.0005,
                                  2.675,
                                  -2.675,
                                  9.5,
                                  -9.5,
                                  0.5,
                                  -0.5,
                                  999999.9995,
                                  -999999.9995,
                                  1e14,
                                  -1e14,
                                  4.4e15,
                                  1e15,
                                  999999999999999.4,
                                  123456789012.3456,
                                  1e300,
                                  5e-324,
                                  std::nan(""),
                                  INFINITY,
                                  -INFINITY};
    std::mt19937_64 caso(57);
    // The range from -2 to 2 gives numbers that start with a zero or round to zero, which
    // coordinates in the millions hardly ever do.
    std::uniform_real_distribution<double> coordinata(-5e6, 5e6), piccolo(-2, 2);
    for (int i = 0; i < 2000; ++i) {
        valori.push_back(coordinata(caso));
        valori.push_back(piccolo(caso));
    }
    return valori;
}

// The rounding without the text gives, bit for bit, the number that reading back the written
// text gives, and refuses what does not fit: the edges of the writing and random coordinates.
TEST(ArrotondaNumeroXBase, ComeScrivereERileggere) {
    const std::vector<double> valori = NumeriDaScrivere();
    for (const double v : valori)
        for (const int decimali : {0, 1, 2, 3, 4, 6, 15, 17})
            for (const int larghezza : {1, 2, 5, 8, 10, 14, 17, 20, 40}) {
                // The long way round: write the number, trim the blanks, read the text. The direct
                // rounding must agree with it for each width and count of decimals.
                const std::optional<QByteArray> testo = FormattaNumeroXBase(v, larghezza, decimali);
                // No text means that the number does not fit, and then no number is expected
                // either.
                const std::optional<double> atteso =
                    testo ? LeggiNumeroXBase(testo->trimmed().toStdString()) : std::nullopt;
                const std::optional<double> arrotondato =
                    ArrotondaNumeroXBase(v, larghezza, decimali);
                ASSERT_EQ(arrotondato.has_value(), atteso.has_value())
                    << v << " " << larghezza << " " << decimali;
                if (atteso) {
                    // The bytes are compared because == takes 0 and -0 as equal. -0.0004999 with 3
                    // decimals is written 0.000, so a positive zero must come back.
                    EXPECT_EQ(std::memcmp(&*arrotondato, &*atteso, sizeof(double)), 0)
                        << v << " " << larghezza << " " << decimali;
                }
            }
}

// The numbers of the tables are read from their digits where that gives the very double
// from_chars gives: written numbers of every decimal count, edges of length, sign and form, and
// texts that are no number.
TEST(LeggiNumeroXBase, StessiNumeriDiFromChars) {
    // from_chars may stop early and still report success, so the text counts as a number only when
    // it was consumed to the end: 1.5.2 stops at the second point and 0x10 after the first zero. A
    // leading plus is refused outright.
    const auto riferimento = [](std::string_view t) {
        double v = 0;
        const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
        return t.empty() || errore != std::errc() || fine != t.data() + t.size()
                   ? std::optional<double>()
                   : std::optional<double>(v);
    };
    // Includes texts whose digits exceed what a double holds exactly: 9007199254740993 is 2^53 +
    // 1, and 4503599627370497.5 lies halfway between two doubles, so both depend on correct
    // rounding.
    std::vector<std::string> testi = {"0",
                                      "-0",
                                      "-0.000",
                                      "0.1",
                                      "123456789012345",
                                      "1234567890123456",
                                      "999999999999999.9",
                                      "0.000000000000001",
                                      "000000000000000.5",
                                      "9007199254740993",
                                      "1.",
                                      ".5",
                                      "-.5",
                                      "-",
                                      ".",
                                      "",
                                      "+1",
                                      "1e5",
                                      "1.5.2",
                                      "12a",
                                      "nan",
                                      "inf",
                                      "--1",
                                      "0x10",
                                      "4503599627370497.5"};
    std::mt19937_64 caso(104);
    std::uniform_real_distribution<double> coordinata(-5e6, 5e6);
    // The result is dereferenced without a check because it always fits: -5000000.000000000 has 18
    // characters and the width is 30.
    for (int i = 0; i < 3000; ++i)
        for (const int decimali : {0, 1, 3, 6, 9})
            testi.push_back(
                FormattaNumeroXBase(coordinata(caso), 30, decimali)->trimmed().toStdString());
    for (const std::string& t : testi) {
        const std::optional<double> letto = LeggiNumeroXBase(t), atteso = riferimento(t);
        ASSERT_EQ(letto.has_value(), atteso.has_value()) << t;
        if (letto) {
            EXPECT_EQ(std::memcmp(&*letto, &*atteso, sizeof(double)), 0) << t; // -0 too
        }
        // The reading of characters gives the same number, with its decimals, or leaves the
        // text to the general reading.
        if (const std::optional<DecimaleLetto> breve =
                LeggiDecimaleBreve(QString::fromStdString(t))) {
            // The short reading may pass on a text, but it must not accept one that the reference
            // refuses.
            ASSERT_TRUE(atteso) << t;
            EXPECT_EQ(std::memcmp(&breve->Valore, &*atteso, sizeof(double)), 0) << t;
            // The decimals are the characters after the point: 999999999999999.9 has its point at
            // index 15 of 17 characters, so 17 - 15 - 1 = 1. A text ending with its point has
            // none.
            const size_t punto = t.find('.');
            EXPECT_EQ(breve->Decimali, punto == std::string::npos ? 0 : int(t.size() - punto - 1))
                << t;
        }
    }
    // Digits beyond ASCII are no digits.
    for (const QString& t : {QStringLiteral("\uFF11\uFF12"), QStringLiteral("1\u0662"),
                             QStringLiteral("1.\u0665"), QStringLiteral("\u00B9")})
        EXPECT_FALSE(LeggiDecimaleBreve(t)) << t.toStdString();
    EXPECT_EQ(LeggiDecimaleBreve(u"1507589.669")->Decimali, 3);
}

// The bytes a writer puts in a numeric field are the written text, aligned right; a number
// that does not fit leaves the field as it was.
TEST_F(TabellaCampi, UnNumeroCodificatoNelCampoComeIlTestoScritto) {
    // Widths from 1 to 20 and decimals from 0 to 12, so that the same values meet fields that
    // refuse most of them and fields that take nearly all.
    const QList<DefinizioneCampo> campi = {{"A", 'N', 1, 0},  {"B", 'N', 5, 0},  {"C", 'N', 5, 2},
                                           {"D", 'N', 10, 3}, {"E", 'N', 14, 6}, {"F", 'N', 17, 3},
                                           {"G", 'N', 20, 6}, {"H", 'N', 20, 12}};
    ScritturaTabella w;
    ASSERT_TRUE(w.Crea(Dati("CODIFICA.vew"), campi));
    const std::vector<double> valori = NumeriDaScrivere();
    for (const double v : valori)
        for (int c = 0; c < campi.size(); ++c) {
            // The buffer is exactly as wide as the field and full of x: a refusal must leave the x
            // in place, and a success must replace them all, blanks of the alignment included.
            QByteArray byte(campi[c].Larghezza, 'x');
            const std::optional<QByteArray> testo =
                FormattaNumeroXBase(v, campi[c].Larghezza, campi[c].Decimali);
            EXPECT_EQ(w.Codifica(c, v, byte.data()), testo.has_value()) << v << " " << c;
            EXPECT_EQ(byte, testo.value_or(QByteArray(campi[c].Larghezza, 'x'))) << v << " " << c;
        }
    // The test adds no record to the table; finishing it must succeed all the same.
    EXPECT_TRUE(w.Concludi());
}

// Covers what blank fields read as, what each type accepts, and how an access to a wrong field or
// row is reported.
TEST_F(TabellaCampi, TestiDateLogiciEErroriDiAccesso) {
    Tabella t;
    ASSERT_TRUE(
        t.Crea(Dati("VARI.vew"),
               {{"NOME", 'C', 5, 0}, {"DATA", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"N", 'N', 3, 0}}));
    const int r = t.Aggiungi();
    // A text too long for its field is cut and still counts as written, unlike a number, which is
    // refused.
    EXPECT_TRUE(t.ScriviTesto(r, "NOME", "ABCDEFG"));
    EXPECT_EQ(t.LeggiTesto(r, "NOME"), "ABCDE");
    // Nothing has been written to the field yet: eight blanks read as an invalid date. Writing an
    // invalid date below gives the blanks back, so the two directions agree.
    EXPECT_FALSE(t.LeggiData(r, "DATA").isValid());
    EXPECT_TRUE(t.ScriviData(r, "DATA", QDate(2026, 1, 31)));
    EXPECT_EQ(t.LeggiData(r, "DATA"), QDate(2026, 1, 31));
    EXPECT_EQ(t.LeggiGrezzo(r, "DATA"), "20260131");
    EXPECT_TRUE(t.ScriviData(r, "DATA", QDate()));
    EXPECT_EQ(t.LeggiGrezzo(r, "DATA"), "        ");
    // A blank logical field reads as false.
    EXPECT_FALSE(t.LeggiLogico(r, "OK"));
    EXPECT_TRUE(t.ScriviLogico(r, "OK", true));
    EXPECT_TRUE(t.LeggiLogico(r, "OK"));
    EXPECT_DOUBLE_EQ(t.LeggiReale(r, "N"), 0); // blank number

    EXPECT_FALSE(t.ScriviTesto(r, "N", "12"));
    EXPECT_TRUE(t.Errore().contains("tipo N")) << t.Errore().toStdString();
    EXPECT_FALSE(t.ScriviReale(r, "MANCA", 1));
    EXPECT_TRUE(t.Errore().contains("MANCA"));
    EXPECT_FALSE(t.ScriviTesto(5, "NOME", "X"));
    // Messages count records from 1 while the calls count from 0, so row 5 is record 6.
    EXPECT_TRUE(t.Errore().contains("record 6")) << t.Errore().toStdString();
    EXPECT_FALSE(t.Cancella(-1));
    // Reading a field that does not exist gives an empty text instead of stopping the program.
    EXPECT_EQ(t.LeggiTesto(r, 9), QString());
    EXPECT_TRUE(t.Chiudi());
}

// Each bad definition follows a valid NUM field, which also lets the last case repeat that name.
// The word in Motivo must appear in the message, so a refusal for the wrong reason fails the test.
TEST_F(TabellaCampi, CreazioneRifiutaDefinizioniErrate) {
    struct Caso {
        DefinizioneCampo Campo;
        const char* Motivo;
    };
    // The sizes sit at the limits: a character field of 255 is too wide, and so is a numeric one
    // of 21, while 20 is accepted in the encoding test. Width 5 with 4 decimals leaves no room for
    // a digit before the point.
    const QList<Caso> casi = {
        {{"1ABC", 'C', 5, 0}, "nome"},      {{"NOME_LUNGO_X", 'C', 5, 0}, "nome"},
        {{"A", 'M', 10, 0}, "tipo M"},      {{"A", 'C', 0, 0}, "dimensioni"},
        {{"A", 'C', 255, 0}, "dimensioni"}, {{"A", 'C', 10, 2}, "dimensioni"},
        {{"A", 'N', 5, 4}, "dimensioni"},   {{"A", 'N', 21, 0}, "dimensioni"},
        {{"NUM", 'C', 10, 0}, "ripetuto"},
    };
    for (const Caso& c : casi) {
        Tabella t;
        EXPECT_FALSE(t.Crea(Dati("ERRATA.vew"), {{"NUM", 'C', 10, 0}, c.Campo})) << c.Motivo;
        EXPECT_TRUE(t.Errore().contains(c.Motivo)) << t.Errore().toStdString();
    }
    Tabella t;
    EXPECT_FALSE(t.Crea(Dati("ERRATA.vew"), {}));
    // None of the refusals may leave a file behind, not even a temporary one.
    EXPECT_TRUE(FileNellaCartella().isEmpty());
}

TEST_F(TabellaCampi, CreareSopraUnFileLoSostituisceSeNessunoLoTieneAperto) {
    const QString percorso = CreaPunti("SOPRA.vew", {{"A", 1, 1}});
    Tabella aperta;
    ASSERT_TRUE(aperta.Apri(percorso));
    const QByteArray prima = ContenutoFile(percorso);
    Tabella t;
    // The refusal has to come before anything is written, because the open table still relies on
    // the old contents.
    EXPECT_FALSE(t.Crea(percorso, {{"ALTRO", 'C', 3, 0}}));
    EXPECT_EQ(ContenutoFile(percorso), prima);
    aperta.Chiudi();
    // The name differs in case from the file on disk. The existing file is replaced and keeps its
    // spelling, so the folder does not end up with two.
    ASSERT_TRUE(t.Crea(Dati("sopra.VEW"), {{"ALTRO", 'C', 3, 0}}));
    EXPECT_EQ(t.ContaRecord(), 0);
    EXPECT_EQ(FileNellaCartella(), QStringList{"SOPRA.vew"});
}

TEST_F(TabellaRiscritture, CancellaRipristinaCompattaAzzera) {
    const QString percorso =
        CreaPunti("CANC.vew", {{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}, {"D", 4, 4}, {"E", 5, 5}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    t.Cancella(1);
    t.Cancella(3);
    t.Cancella(4);
    // Row 4 loses its mark again, so the pack removes rows 1 and 3 and keeps E.
    t.Ripristina(4);
    EXPECT_TRUE(t.Cancellato(1));
    EXPECT_FALSE(t.Cancellato(4));
    // Compatta writes the file itself, without waiting for a save: the check below reads the
    // result while the table is still open.
    ASSERT_TRUE(t.Compatta()) << t.Errore().toStdString();
    EXPECT_EQ(Nomi(t), QStringList({"A", "C", "E"}));
    FileDbase f = LeggiDbase(percorso);
    EXPECT_EQ(f.Record, 3);
    EXPECT_EQ(f.Coda, QByteArray("\x1A"));
    for (const QByteArray& riga : f.Righe)
        EXPECT_EQ(riga[0], ' ');
    // Still the open, locked table.
    EXPECT_EQ(QProcess::execute("flock", {"-n", percorso, "true"}), 1);
    // Emptying the table reaches the file at once too, as the zero records on disk show.
    ASSERT_TRUE(t.Azzera());
    EXPECT_EQ(t.ContaRecord(), 0);
    EXPECT_EQ(LeggiDbase(percorso).Record, 0);
    t.Chiudi();
    EXPECT_EQ(FileNellaCartella(), QStringList{"CANC.vew"});
}

// Packing drops the deleted records wherever they are and leaves the file that a table
// holding only the others has, byte for byte; the rows in memory follow, so that a later
// write reaches the right record.
TEST_F(TabellaRiscritture, CompattaInTestaInMezzoInCodaNessunaOTutte) {
    // At 64 bytes a record, the rows take 192000 bytes.
    constexpr int Righe = 3000; // several blocks of the file's buffer
    QList<std::tuple<QString, double, double>> punti;
    for (int i = 0; i < Righe; ++i)
        punti.append({QString("P%1").arg(i), i * 0.5, i % 97});
    // Cancellata decides by row index which records go. The same test builds the expected file and
    // marks the rows in the table, so the two cannot drift apart.
    struct Caso {
        const char* Nome;
        std::function<bool(int)> Cancellata;
    };
    const QList<Caso> casi = {
        {"nessuna", [](int) { return false; }},
        {"in testa", [](int r) { return r < 3; }},
        {"in mezzo", [](int r) { return r == 1500 || r == 1501 || r == 2000; }},
        {"in coda", [](int r) { return r >= Righe - 3; }},
        {"sparse", [](int r) { return r % 7 == 3; }},
        {"tutte", [](int) { return true; }},
    };
    for (const Caso& c : casi) {
        const QString percorso = CreaPunti("PACK.vew", punti);
        QList<std::tuple<QString, double, double>> restano;
        for (int i = 0; i < Righe; ++i)
            if (!c.Cancellata(i))
                restano.append(punti[i]);
        // The reference is made by writing the surviving points to a new table. Its file is
        // removed right away, because the folder is later expected to hold PACK.vew alone.
        const QByteArray atteso = ContenutoFile(CreaPunti("ATTESO.vew", restano));
        QFile::remove(Dati("ATTESO.vew"));

        Tabella t;
        ASSERT_TRUE(t.Apri(percorso));
        for (int r = 0; r < Righe; ++r)
            if (c.Cancellata(r))
                t.Cancella(r);
        ASSERT_TRUE(t.Compatta()) << c.Nome << ": " << t.Errore().toStdString();
        EXPECT_EQ(t.ContaRecord(), restano.size()) << c.Nome;
        EXPECT_EQ(ContenutoFile(percorso), atteso) << c.Nome;
        EXPECT_EQ(FileNellaCartella(), QStringList{"PACK.vew"}) << c.Nome;
        if (t.ContaRecord() > 0) {
            // The last row has moved furthest if anything before it was dropped, so writing to it
            // shows whether rows in memory and positions in the file still agree. With all rows
            // deleted there is nothing to write.
            const int ultima = t.ContaRecord() - 1;
            EXPECT_EQ(t.LeggiTesto(ultima, "NUM"), std::get<0>(restano.back())) << c.Nome;
            ASSERT_TRUE(t.ScriviTesto(ultima, "NOTA1", "dopo"));
        }
        ASSERT_TRUE(t.Chiudi());
        const FileDbase f = LeggiDbase(percorso);
        EXPECT_EQ(f.Record, restano.size()) << c.Nome;
        if (!f.Righe.isEmpty()) {
            EXPECT_TRUE(f.Righe.back().endsWith("dopo           ")) << c.Nome;
        }
        QFile::remove(percorso);
    }
}

// A pack whose new file cannot be written whole, whether the limit is met early or in the
// last block: failure reported, the file and the rows in memory as they were, and a pack
// once the room is back drops the same records.
TEST_F(TabellaRiscritture, UnaCompattazioneFallitaLasciaTabellaERigheComErano) {
    // Rows 0, 3, 6 and so on are dropped: 1000 of 3000, leaving 2000.
    QList<std::tuple<QString, double, double>> punti, restano;
    for (int i = 0; i < 3000; ++i) {
        punti.append({QString("P%1").arg(i), double(i), 1});
        if (i % 3 != 0)
            restano.append(punti.back());
    }
    // The size of the file the pack would produce, 193 + 2000 * 64 + 1 = 128194 bytes. A limit one
    // byte below it lets nearly everything through and fails at the very end.
    const qint64 dimensione = ContenutoFile(CreaPunti("ATTESO.vew", restano)).size();
    QFile::remove(Dati("ATTESO.vew"));
    const QString percorso = CreaPunti("GUASTO.vew", punti);
    for (const rlim_t limite : {rlim_t(8192), rlim_t(dimensione - 1)}) {
        Tabella t;
        ASSERT_TRUE(t.Apri(percorso));
        for (int r = 0; r < t.ContaRecord(); r += 3)
            t.Cancella(r);
        const QByteArray prima = ContenutoFile(percorso);
        bool compattata = true;
        {
            // The inner braces end the life of the limit, so the checks and the second pack below
            // run without it.
            const LimiteFile limitato(limite);
            ASSERT_TRUE(limitato.Attivo);
            compattata = t.Compatta();
        }
        EXPECT_FALSE(compattata) << limite;
        EXPECT_TRUE(t.Errore().contains("Impossibile riscrivere")) << t.Errore().toStdString();
        EXPECT_EQ(ContenutoFile(percorso), prima) << limite;
        EXPECT_EQ(FileNellaCartella(), QStringList{"GUASTO.vew"}) << limite;
        EXPECT_EQ(t.ContaRecord(), 3000);
        // 2997 is a multiple of 3 and was marked before the failed pack; the mark must still be
        // there for the next attempt.
        EXPECT_TRUE(t.Cancellato(2997));
        EXPECT_EQ(t.LeggiTesto(2999, "NUM"), "P2999");
        ASSERT_TRUE(t.Compatta()) << t.Errore().toStdString();
        EXPECT_EQ(t.ContaRecord(), 2000);
        // P0 went with the first mark, so P1 leads, while P2999 stays last because 2999 is not a
        // multiple of 3.
        EXPECT_EQ(t.LeggiTesto(0, "NUM"), "P1");
        EXPECT_EQ(t.LeggiTesto(1999, "NUM"), "P2999");
        // Abandoning discards nothing here: the pack had already replaced the file, as the 2000
        // records on disk confirm.
        t.Abbandona();
        EXPECT_EQ(LeggiDbase(percorso).Record, 2000);
        // Puts the 3000 rows back for the second limit.
        CreaPunti("GUASTO.vew", punti);
    }
}

TEST_F(TabellaRiscritture, InserireSpostaIRecordInteriDiUnPosto) {
    QList<std::tuple<QString, double, double>> dieci;
    for (int i = 1; i <= 10; ++i)
        dieci.append({QString::number(i), i * 1.5, i * 100.25});
    const QString percorso = CreaPunti("INS.vew", dieci);
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    // With ten rows the valid positions are 0 to 10, so 12 is refused and nothing moves.
    EXPECT_FALSE(t.Inserisci(12));
    // The new blank row takes index 3, and the old rows 3 to 9 move to 4 to 10 with all their
    // fields.
    ASSERT_TRUE(t.Inserisci(3)) << t.Errore().toStdString();
    ASSERT_TRUE(t.Inserisci(t.ContaRecord())); // at the end: an append
    ASSERT_TRUE(t.Chiudi());
    // As an outside reader sees the file: NUM and QUOTA1 of each record.
    QStringList letti;
    // The first line of the outside reading is skipped. In the others the fields are separated by
    // bars, so sections 0 and 3 are NUM and QUOTA1; the blank number of an inserted row reads as
    // None.
    for (const QString& riga : LettoDaFuori({percorso}).value(percorso).mid(1))
        letti.append(riga.section('|', 0, 0) + ' ' + riga.section('|', 3, 3));
    EXPECT_EQ(letti,
              (QStringList{"1 100.25", "2 200.5", "3 300.75", " None", "4 401.0", "5 501.25",
                           "6 601.5", "7 701.75", "8 802.0", "9 902.25", "10 1002.5", " None"}));
}

TEST_F(TabellaFile, StrutturaDallaSolaIntestazione) {
    const QString percorso = CreaPunti("STR.vew", {{"A", 1, 1}});
    QList<DefinizioneCampo> campi;
    QString errore;
    // Reading the structure does not keep the file locked, since the table is opened right after
    // it.
    ASSERT_TRUE(LeggiStrutturaTabella(percorso, campi, errore)) << errore.toStdString();
    EXPECT_EQ(campi, CampiPunti);
    Tabella aperta;
    ASSERT_TRUE(aperta.Apri(percorso));
    // While a table holds the file even its header is refused, and the reason comes back in
    // `errore` because there is no object to ask.
    EXPECT_FALSE(LeggiStrutturaTabella(percorso, campi, errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(LeggiStrutturaTabella(Dati("manca.vew"), campi, errore));
}

TEST_F(TabellaRiscritture, OrdinaStabileAncheDiscendente) {
    const QString percorso = CreaPunti(
        "ORD.vew", {{"P1", 5, 2}, {"P2", 1, 3}, {"P3", 5, 1}, {"P4", 1, 2}, {"P5", 3, 3}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    t.Cancella(2);
    ASSERT_TRUE(t.Ordina("EST")) << t.Errore().toStdString();
    // P2 and P4 share the key 1, and P1 and P3 the key 5: each pair keeps the order it had before.
    EXPECT_EQ(Nomi(t), QStringList({"P2", "P4", "P5", "P1", "P3"}));
    EXPECT_TRUE(t.Cancellato(4)); // the flag travels with its record
    ASSERT_TRUE(t.Ordina("est", true));
    // Descending order is not the ascending one reversed: P1 still comes before P3, as rows with
    // equal keys keep their order here too.
    EXPECT_EQ(Nomi(t), QStringList({"P1", "P3", "P5", "P2", "P4"}));
    // The key can be an expression. STR gives the heights a fixed width, so comparing them as text
    // follows their value, and NUM settles the ties: at height 3, P5 comes before P2.
    ASSERT_TRUE(t.Ordina("STR(QUOTA1,10,3)+NUM", true));
    EXPECT_EQ(Nomi(t), QStringList({"P5", "P2", "P4", "P1", "P3"}));
    t.Chiudi();
    ASSERT_TRUE(t.Apri(percorso));
    EXPECT_EQ(Nomi(t), QStringList({"P5", "P2", "P4", "P1", "P3"}));
    EXPECT_TRUE(t.Cancellato(4));

    const QByteArray prima = ContenutoFile(percorso);
    // An unknown field in the key is found before anything is rewritten, so the file is unchanged.
    EXPECT_FALSE(t.Ordina("MANCA"));
    EXPECT_TRUE(t.Errore().contains("MANCA"));
    EXPECT_EQ(ContenutoFile(percorso), prima);
}

TEST_F(TabellaRiscritture, UnaRiscritturaFallitaLasciaIlFileComEra) {
    QList<std::tuple<QString, double, double>> punti;
    for (int i = 0; i < 400; ++i)
        punti.append({QString("P%1").arg(i), double(i), 1});
    const QString percorso = CreaPunti("GUASTO.vew", punti);
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    // A change that exists in memory alone: the failed sort must not lose it, nor let it reach the
    // file.
    t.ScriviTesto(0, "NOTA1", "non salvata");
    const QByteArray prima = ContenutoFile(percorso);

    // A file size limit below the table's size makes writing the new copy fail for real.
    bool ordinata = true;
    {
        // The table takes 193 + 400 * 64 + 1 = 25794 bytes, so the copy gets through roughly a
        // third of that before the limit stops it.
        const LimiteFile limite(8192);
        ASSERT_TRUE(limite.Attivo);
        ordinata = t.Ordina("EST", true);
    }

    EXPECT_FALSE(ordinata);
    EXPECT_TRUE(t.Errore().contains("Impossibile riscrivere")) << t.Errore().toStdString();
    EXPECT_EQ(ContenutoFile(percorso), prima);
    EXPECT_EQ(FileNellaCartella(), QStringList{"GUASTO.vew"});
    // The rows in memory must be in their old order again, not in that of the attempted sort.
    EXPECT_EQ(t.LeggiTesto(0, "NUM"), "P0");
    EXPECT_EQ(t.LeggiTesto(0, "NOTA1"), "non salvata");
    ASSERT_TRUE(t.Ordina("EST", true));
    EXPECT_EQ(t.LeggiTesto(0, "NUM"), "P399");
    // Row 0 had the lowest EST and is now last of 400; its unsaved note went with it.
    EXPECT_EQ(t.LeggiTesto(399, "NOTA1"), "non salvata");
}

// The new copy crosses the size limit within the stream's last block: that block goes out at
// the seek before the header is written again, and its failure must fail the save.
TEST_F(TabellaRiscritture, UnaCodaOltreIlLimiteFaFallireIlSalvataggio) {
    QList<std::tuple<QString, double, double>> punti;
    for (int i = 0; i < 400; ++i)
        punti.append({QString("P%1").arg(i), double(i), 1});
    const QString percorso = CreaPunti("CODA.vew", punti);
    // The new rows add 64, 320 and 1280 bytes while the limit leaves room for 16, so each of the
    // three saves must fail.
    for (const int nuove : {1, 5, 20}) {
        Tabella t;
        ASSERT_TRUE(t.Apri(percorso));
        for (int k = 0; k < nuove; ++k)
            t.ScriviTesto(t.Aggiungi(), "NUM", QString("N%1").arg(k));
        const QByteArray prima = ContenutoFile(percorso);
        bool salvata = true;
        {
            const LimiteFile limite(rlim_t(prima.size() + 16));
            ASSERT_TRUE(limite.Attivo);
            salvata = t.SalvaIntera();
        }
        EXPECT_FALSE(salvata) << nuove;
        // Abandoning drops the appended rows; closing would try to save them, now that the limit
        // is gone, and change the file.
        t.Abbandona();
        EXPECT_EQ(ContenutoFile(percorso), prima) << nuove;
        EXPECT_EQ(FileNellaCartella(), QStringList{"CODA.vew"}) << nuove;
    }
}

TEST_F(TabellaRiscritture, SalvataInteraOAbbandonataSenzaScrivere) {
    QList<std::tuple<QString, double, double>> punti;
    for (int i = 0; i < 400; ++i)
        punti.append({QString("P%1").arg(i), double(i), 1});
    const QString percorso = CreaPunti("INTERA.vew", punti);
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    // Each row is changed, so a partial write anywhere in the file would be seen in the
    // comparison.
    for (int r = 0; r < t.ContaRecord(); ++r)
        t.ScriviTesto(r, "NUM", QString("N%1").arg(r));
    const QByteArray prima = ContenutoFile(percorso);

    // The whole new file or nothing: a size limit makes the new copy fail for real.
    bool salvata = true;
    {
        const LimiteFile limite(8192);
        ASSERT_TRUE(limite.Attivo);
        salvata = t.SalvaIntera();
    }
    EXPECT_FALSE(salvata);
    EXPECT_EQ(ContenutoFile(percorso), prima);
    EXPECT_EQ(FileNellaCartella(), QStringList{"INTERA.vew"});
    // The failure leaves the changes in memory, so the caller may try again or give up.
    EXPECT_EQ(t.LeggiTesto(399, "NUM"), "N399");

    // Abandoned, the changes never reach the file, and the file is free again.
    t.Abbandona();
    EXPECT_FALSE(t.Aperta());
    EXPECT_EQ(ContenutoFile(percorso), prima);

    ASSERT_TRUE(t.Apri(percorso));
    t.ScriviTesto(0, "NUM", "PRIMO");
    ASSERT_TRUE(t.SalvaIntera()) << t.Errore().toStdString();
    // The lock must cover the file that now has this name: if it had stayed with the one replaced,
    // another program could open the new one.
    EXPECT_EQ(QProcess::execute("flock", {"-n", percorso, "true"}), 1);
    // What SalvaIntera wrote stays in the file; abandoning concerns changes made after it, and
    // there are none.
    t.Abbandona();
    const FileDbase f = LeggiDbase(percorso);
    EXPECT_EQ(f.Record, 400);
    EXPECT_TRUE(f.Righe[0].startsWith(" PRIMO "));
    // The N names of the abandoned session must not turn up here.
    EXPECT_TRUE(f.Righe[399].startsWith(" P399 "));
    EXPECT_EQ(FileNellaCartella(), QStringList{"INTERA.vew"});
}

TEST_F(TabellaRiscritture, CopiaFiltrataESostituzioneDellaDestinazione) {
    const QString percorso = CreaPunti("ORIG.vew", {{"A", 1, 1}, {"B", 200, 2}, {"C", 300, 3}});
    const QString copia = CreaPunti("COPIA.vew", {{"VECCHIO", 0, 0}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    // The destination exists with another content and is named in another case: it is replaced,
    // and just B (200) and C (300) satisfy the condition.
    ASSERT_TRUE(t.CopiaIn(Dati("copia.VEW"), "EST > 100")) << t.Errore().toStdString();
    {
        // The braces close this table before the later copies, which need the destination to be
        // free.
        Tabella c;
        ASSERT_TRUE(c.Apri(copia));
        EXPECT_EQ(c.Struttura(), CampiPunti);
        EXPECT_EQ(Nomi(c), QStringList({"B", "C"}));
        // The copy is refused while the destination is open.
        EXPECT_FALSE(t.CopiaIn(copia));
        EXPECT_TRUE(t.Errore().contains("aperto"));
    }
    // EST is a valid expression but gives a number, so it cannot serve as a filter.
    EXPECT_FALSE(t.CopiaIn(copia, "EST"));
    EXPECT_TRUE(t.Errore().contains("non è una condizione"));
    // A folder in the way: the rename fails and no temporary file is left behind.
    QDir().mkpath(Dati("CARTELLA.vew"));
    EXPECT_FALSE(t.CopiaIn(Dati("CARTELLA.vew")));
    // The folder itself does not appear in this list, which holds files only.
    EXPECT_EQ(FileNellaCartella(), QStringList({"COPIA.vew", "ORIG.vew"}));
    // Without a condition all the records are copied.
    ASSERT_TRUE(t.CopiaIn(copia));
    Tabella c;
    ASSERT_TRUE(c.Apri(copia));
    EXPECT_EQ(Nomi(c), QStringList({"A", "B", "C"}));
}

TEST_F(TabellaRiscritture, AggiungiDaPerNomeDiCampoConConversioni) {
    Tabella sorgente;
    // Source and destination share some names but differ in width and type, so one append meets a
    // cut text, a rounded number, text to number and date to text. EXTRA has no counterpart and is
    // ignored.
    ASSERT_TRUE(sorgente.Crea(Dati("SORG.vew"), {{"NUM", 'C', 10, 0},
                                                 {"EST", 'N', 14, 4},
                                                 {"QUOTA1", 'C', 10, 0},
                                                 {"DATA", 'D', 8, 0},
                                                 {"EXTRA", 'C', 5, 0}}));
    const QList<std::tuple<QString, double, QString>> righe = {
        {"LUNGONOME1", 150.126, "  12.5"}, {"P2", 50, "x"}, {"P3", 300, ""}};
    for (const auto& [num, est, quota] : righe) {
        const int r = sorgente.Aggiungi();
        sorgente.ScriviTesto(r, "NUM", num);
        sorgente.ScriviReale(r, "EST", est);
        sorgente.ScriviTesto(r, "QUOTA1", quota);
        sorgente.ScriviData(r, "DATA", QDate(2026, 2, r + 1));
        sorgente.ScriviTesto(r, "EXTRA", "E");
    }
    sorgente.Cancella(2);

    Tabella t;
    ASSERT_TRUE(t.Crea(Dati("DEST.vew"), {{"NUM", 'C', 8, 0},
                                          {"EST", 'N', 10, 2},
                                          {"QUOTA1", 'N', 10, 3},
                                          {"DATA", 'C', 8, 0},
                                          {"NOTA1", 'C', 5, 0}}));
    // The condition is evaluated on the source: 150.126 and 300 pass, 50 does not.
    ASSERT_TRUE(t.AggiungiDa(sorgente, "EST > 100")) << t.Errore().toStdString();
    ASSERT_EQ(t.ContaRecord(), 2);
    EXPECT_EQ(t.LeggiTesto(0, "NUM"), "LUNGONOM");
    EXPECT_EQ(t.LeggiGrezzo(0, "EST"), "    150.13");
    EXPECT_EQ(t.LeggiGrezzo(0, "QUOTA1"), "    12.500");
    EXPECT_EQ(t.LeggiTesto(0, "DATA"), "20260201");
    // NOTA1 exists in the destination alone, so it stays blank.
    EXPECT_EQ(t.LeggiGrezzo(0, "NOTA1"), "     ");
    EXPECT_FALSE(t.Cancellato(0));
    // An empty text becomes a blank number, not 0.000.
    EXPECT_EQ(t.LeggiGrezzo(1, "QUOTA1"), "          ");
    // The third source row was marked as deleted: it is appended all the same and its mark comes
    // along.
    EXPECT_TRUE(t.Cancellato(1));

    // A value that does not fit: nothing is appended.
    sorgente.ScriviReale(1, "EST", 123456789.5);
    EXPECT_FALSE(t.AggiungiDa(sorgente));
    EXPECT_TRUE(t.Errore().contains("EST")) << t.Errore().toStdString();
    EXPECT_EQ(t.ContaRecord(), 2);
    EXPECT_FALSE(t.AggiungiDa(sorgente, "MANCA = 1"));

    // The form that takes a path has to open the file itself, which the lock of this object would
    // prevent.
    ASSERT_TRUE(sorgente.Chiudi());
    ASSERT_TRUE(t.AggiungiDa(Dati("sorg.vew"), "NUM = \"P3\""));
    ASSERT_EQ(t.ContaRecord(), 3);
    EXPECT_EQ(t.LeggiTesto(2, "NUM"), "P3");
    t.Chiudi();
    ASSERT_TRUE(t.Apri(Dati("DEST.vew")));
    EXPECT_EQ(Nomi(t), QStringList({"LUNGONOM", "P3", "P3"}));
}

TEST_F(TabellaRiscritture, TrovaIlPrimoRecordCheSoddisfaLaCondizione) {
    const QString percorso =
        CreaPunti("TROVA.vew", {{"QUOTA10", 1, 1}, {"QUOTA1", 2, 2}, {"Q", 3, 3}});
    Tabella t;
    ASSERT_TRUE(t.Apri(percorso));
    EspressioneXBase prefisso;
    // A single = compares no further than the length of the right-hand text, so QUOTA10 matches
    // QUOTA1 as well; == wants the two texts equal.
    ASSERT_TRUE(prefisso.AnalizzaCondizione("TRIM(NUM) = \"QUOTA1\"", t));
    EXPECT_EQ(t.Trova(prefisso), 0);
    // The second argument is the row to start from, itself included. From row 2 there is no match
    // left, which gives -1.
    EXPECT_EQ(t.Trova(prefisso, 1), 1);
    EXPECT_EQ(t.Trova(prefisso, 2), -1);
    EspressioneXBase esatta;
    ASSERT_TRUE(esatta.AnalizzaCondizione("TRIM(NUM) == \"QUOTA1\"", t));
    EXPECT_EQ(t.Trova(esatta), 1);
}

// How fast they open is measured by the benchmark ApriLeggiChiudi (bench/BenchTabella.cpp),
// beside the same on a tenth of the rows.
TEST_F(TabellaPrestazioni, CentomilaPuntiSiApronoESiLeggonoTutti) {
    constexpr int Righe = 100000;
    {
        Tabella t;
        ASSERT_TRUE(t.Crea(Dati("GRANDE.vew"), CampiPunti));
        for (int i = 0; i < Righe; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, 0, QString::number(i + 1));
            // The steps of 0.25, 0.5 and 0.001 fit the decimals of their fields, so the file holds
            // the coordinates without rounding and the sum can be checked closely.
            t.ScriviReale(r, 1, 1000000.0 + i * 0.25);
            t.ScriviReale(r, 2, 5000000.0 - i * 0.5);
            t.ScriviReale(r, 3, 100.0 + (i % 1000) * 0.001);
            t.ScriviTesto(r, 4, "nota");
        }
        ASSERT_TRUE(t.Chiudi());
    }
    Tabella t;
    ASSERT_TRUE(t.Apri(Dati("GRANDE.vew")));
    double somma = 0;
    qsizetype caratteri = 0;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        // The padding is not part of the text read, so the sizes count the characters actually
        // written.
        caratteri += t.LeggiTesto(r, "NUM").size() + t.LeggiTesto(r, "NOTA1").size();
        somma += t.LeggiReale(r, "EST") + t.LeggiReale(r, "NORD") + t.LeggiReale(r, "QUOTA1");
    }
    EXPECT_EQ(t.ContaRecord(), Righe);
    // Every row as written: the digits of the numbers 1 to 100,000 and four of each note;
    // the sum of the three coordinates over the rows, worked out by hand.
    EXPECT_EQ(caratteri, 488895 + 4 * Righe);
    EXPECT_NEAR(t.LeggiReale(Righe - 1, "NORD"), 5000000.0 - (Righe - 1) * 0.5, 1e-9);
    // The three parts are 101249987500 for EST, 497500025000 for NORD and 10049950 for QUOTA1. The
    // tolerance covers the rounding gathered over 300000 additions.
    EXPECT_NEAR(somma, 598760062450.0, 1e-2);
}

} // namespace

TEST_F(TabellaCampi, LaVersioneCambiaAOgniModificaEAdOgniFileAperto) {
    Tabella t;
    ASSERT_TRUE(t.Crea(Dati("VERSIONI.vew"), CampiPunti));
    // Keeps all the numbers seen so far, so that a later one can be compared with each of them and
    // not just with the last.
    std::vector<quint64> versioni{t.Versione()};
    // Demands a number that is both different from the last and not used earlier in the test, then
    // records it. A counter that started again from the beginning would fail the second check.
    const auto cambiata = [&](const char* cosa) {
        EXPECT_NE(t.Versione(), versioni.back()) << cosa;
        EXPECT_EQ(std::count(versioni.begin(), versioni.end(), t.Versione()), 0) << cosa;
        versioni.push_back(t.Versione());
    };
    const int r = t.Aggiungi();
    cambiata("Aggiungi");
    t.ScriviTesto(r, "NUM", "P1");
    cambiata("ScriviTesto");
    t.ScriviReale(r, "EST", 5);
    cambiata("ScriviReale");
    t.Cancella(r);
    cambiata("Cancella");
    t.Ripristina(r);
    cambiata("Ripristina");
    // Reading and saving change nothing.
    t.LeggiTesto(r, "NUM");
    ASSERT_TRUE(t.Salva());
    // Saving moves data to the disk but leaves the rows as they were, so the number stays.
    EXPECT_EQ(t.Versione(), versioni.back());
    // A refused value changes nothing either.
    EXPECT_FALSE(t.ScriviReale(r, "EST", 1e30));
    // 1e30 does not fit in 14 characters; since the row was not changed, its version must not
    // move.
    EXPECT_EQ(t.Versione(), versioni.back());
    ASSERT_TRUE(t.Ordina("NUM"));
    cambiata("Ordina");
    ASSERT_TRUE(t.Chiudi());
    cambiata("Chiudi");
    // The same file opened again, by this object or another, is another version.
    ASSERT_TRUE(t.Apri(Dati("VERSIONI.vew")));
    cambiata("Apri");
    // Frees the file for the second object.
    t.Chiudi();
    Tabella altra;
    ASSERT_TRUE(altra.Apri(Dati("VERSIONI.vew")));
    EXPECT_EQ(std::count(versioni.begin(), versioni.end(), altra.Versione()), 0);
}

// Tables changed on several threads at once never take a number another change took, each
// thread changing its table more times than it takes numbers from the common count at a time.
TEST_F(TabellaCampi, LeVersioniDiPiuFiliMaiUguali) {
    constexpr int Fili = 4, Modifiche = 70000;
    // The outer vector gets its full size before any thread starts and each thread writes to its
    // own element, so no locking is needed here.
    std::vector<std::vector<quint64>> versioni(Fili);
    std::vector<std::thread> fili;
    // The index is captured by value: by reference, a thread could read it after the loop had
    // moved on.
    for (int f = 0; f < Fili; ++f)
        fili.emplace_back([&, f] {
            Tabella t;
            // A thread whose table cannot be created simply returns; its vector stays empty and
            // the size check after the joins reports it.
            if (!t.Crea(Dati(QStringLiteral("VERS%1.vew").arg(f)), CampiPunti))
                return;
            for (int i = 0; i < Modifiche; ++i) {
                t.Aggiungi();
                versioni[size_t(f)].push_back(t.Versione());
            }
            // The rows are of no use, so they are dropped without being written.
            t.Abbandona();
        });
    // All the threads must have finished before their vectors are read.
    for (std::thread& filo : fili)
        filo.join();
    std::vector<quint64> tutte;
    for (const std::vector<quint64>& v : versioni) {
        ASSERT_EQ(v.size(), size_t(Modifiche));
        tutte.insert(tutte.end(), v.begin(), v.end());
    }
    // Once sorted, equal numbers from any two threads stand next to each other, so one pass over
    // neighbours finds a duplicate.
    std::ranges::sort(tutte);
    EXPECT_EQ(std::ranges::adjacent_find(tutte), tutte.end());
}

TEST_F(TabellaFile, NomiDiCampoNonAsciiRiscrittiComeLetti) {
    // A field named with bytes outside ASCII ("Q", 0xFF, "a", 0xB5): only a-z is taken to upper
    // case, so the name reads as stored apart from "a" and its copy holds the same bytes.
    const QString originale = CartellaProgramma + "Dati/NONASCII.DBF";
    ASSERT_TRUE(QFile::copy(FileDatiTest("campo_nome_non_ascii.dbf"), originale));
    Tabella t;
    ASSERT_TRUE(t.Apri(originale)) << t.Errore().toStdString();
    // The literal is split in two because A is a hexadecimal digit and would otherwise be taken as
    // part of the escape before it.
    const QString nome = QString::fromLatin1("Q\xff"
                                             "A\xb5");
    ASSERT_EQ(t.Struttura(), QList<DefinizioneCampo>({{nome, 'C', 4, 0}}));
    EXPECT_EQ(t.PosizioneCampo(QString::fromLatin1("q\xff"
                                                   "a\xb5")),
              0);
    EXPECT_EQ(t.LeggiTesto(0, nome), "abc");
    ASSERT_TRUE(t.CopiaIn(Dati("COPIA.DBF"))) << t.Errore().toStdString();
    Tabella copia;
    ASSERT_TRUE(copia.Apri(Dati("COPIA.DBF"))) << copia.Errore().toStdString();
    EXPECT_EQ(copia.Struttura(), t.Struttura());
    // The first descriptor starts at byte 32 of the file, and its first bytes are the name.
    EXPECT_EQ(ContenutoFile(Dati("COPIA.DBF")).mid(32, 4), QByteArray("Q\xff"
                                                                      "A\xb5"));
    EXPECT_EQ(copia.LeggiTesto(0, nome), "abc");
}

TEST_F(TabellaFile, ConteggioDiRecordOltreIlFileRifiutatoSenzaAllocare) {
    // One record in the file, the header claiming two thousand million, or 0xFFFFFFFE:
    // refused as damaged before the records are read, instead of asking for gigabytes.
    const struct {
        const char* File;
        const char* Record;
    } casi[] = {{"conteggio_enorme.dbf", "il record 2 non si legge"},
                {"conteggio_negativo.dbf", "il record 2 non si legge"}};
    // The number in the message is the first record that the file does not hold. Both ways of
    // opening must refuse with the same words, and advancing after a refused opening must simply
    // return false.
    for (const auto& caso : casi) {
        // The file is copied into the folder of the test, so the shared original is neither locked
        // nor changed.
        const QString copia = Dati(QString::fromLatin1(caso.File).toUpper());
        ASSERT_TRUE(QFile::copy(FileDatiTest(QString::fromLatin1(caso.File)), copia));
        Tabella t;
        EXPECT_FALSE(t.Apri(copia)) << caso.File;
        EXPECT_TRUE(t.Errore().contains("danneggiata")) << t.Errore().toStdString();
        EXPECT_TRUE(t.Errore().endsWith(caso.Record)) << t.Errore().toStdString();
        EXPECT_FALSE(t.Aperta());
        LetturaTabella lettura;
        EXPECT_FALSE(lettura.Apri(copia)) << caso.File;
        EXPECT_EQ(lettura.Errore(), t.Errore());
        EXPECT_FALSE(lettura.Avanza());
    }
}

// A table walked through the small buffer reads every record and field as the table opened
// whole, across the buffer's blocks and again after a rewind, and holds the lock as a table
// does; a copy of the records it walks, some left out, has the records kept byte for byte,
// delete flags included.
TEST_F(TabellaFile, LettaInBlocchiComeApertaIntera) {
    // Wide records, so that a few thousand fill more than one block.
    QList<DefinizioneCampo> campi = CampiPunti;
    // With this field a record takes 64 + 250 = 314 bytes, and 5000 of them about 1.5 million.
    campi.append({"LUNGO", 'C', 250, 0});
    const QString percorso = Dati("BLOCCHI.vew");
    {
        Tabella t;
        ASSERT_TRUE(t.Crea(percorso, campi));
        for (int i = 0; i < 5000; ++i) {
            const int r = t.Aggiungi();
            // Every seventh name starts with a blank, which belongs to the value and must be read
            // the same way by both classes.
            ASSERT_TRUE(t.ScriviTesto(r, "NUM", (i % 7 == 0 ? " P" : "P") + QString::number(i)));
            ASSERT_TRUE(t.ScriviReale(r, "EST", i * 0.5 - 1000));
            if (i % 11 != 0) { // blank otherwise
                ASSERT_TRUE(t.ScriviReale(r, "QUOTA1", i / 3.0));
            }
            ASSERT_TRUE(t.ScriviTesto(r, "NOTA1", QStringLiteral("città %1").arg(i % 5)));
            // Lengths from 0 to 249, so the field goes from wholly blank to one short of full.
            ASSERT_TRUE(t.ScriviTesto(r, "LUNGO", QString(i % 250, 'x')));
            if (i % 13 == 0) {
                ASSERT_TRUE(t.Cancella(r));
            }
        }
        ASSERT_TRUE(t.Chiudi());
    }
    QStringList attese;
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(percorso));
        for (int r = 0; r < t.ContaRecord(); ++r) {
            QStringList riga{t.Cancellato(r) ? "*" : " "};
            // Each field is read both as text and as a number, whatever its type. Seventeen
            // significant digits are enough to tell any two doubles apart.
            for (int c = 0; c < campi.size(); ++c)
                riga << t.LeggiTesto(r, c) << QString::number(t.LeggiReale(r, c), 'g', 17);
            attese << riga.join('|');
        }
    }
    LetturaTabella lettura;
    ASSERT_TRUE(lettura.Apri(Dati("blocchi.VEW"))) << lettura.Errore().toStdString();
    EXPECT_EQ(lettura.Struttura(), campi);
    EXPECT_EQ(lettura.ContaRecord(), 5000);
    EXPECT_EQ(lettura.PosizioneCampo("quota1"), 3);
    EXPECT_EQ(lettura.PosizioneCampo("MANCA"), -1);
    // The second turn repeats the reading after the rewind and must give the same records.
    for (int giro = 0; giro < 2; ++giro) {
        QStringList lette;
        // Avanza comes before the first record as well as before the others, and returns false
        // when there are no more.
        while (lettura.Avanza()) {
            QStringList riga{lettura.Cancellato() ? "*" : " "};
            for (int c = 0; c < campi.size(); ++c)
                riga << lettura.LeggiTesto(c) << QString::number(lettura.LeggiReale(c), 'g', 17);
            lette << riga.join('|');
        }
        // A false from Avanza could also mean a failed read; the empty message shows that the loop
        // stopped at the end of the table.
        EXPECT_TRUE(lettura.Errore().isEmpty());
        EXPECT_EQ(lette, attese) << giro;
        lettura.Riavvolgi();
    }
    Tabella altra;
    EXPECT_FALSE(altra.Apri(percorso));
    EXPECT_TRUE(altra.Errore().contains("già aperto")) << altra.Errore().toStdString();

    ScritturaTabella copia;
    ASSERT_TRUE(copia.Crea(Dati("COPIA.vew"), campi));
    // Keeps the records whose NUM does not end in 3. It receives the reader itself, placed on the
    // record to decide about.
    const auto tenuta = [](const LetturaTabella& l) { return !l.LeggiTesto(0).endsWith('3'); };
    // The last turn of the loop above ended with a rewind, so the copy starts from the first
    // record.
    ASSERT_TRUE(copia.CopiaDa(lettura, tenuta)) << copia.Errore().toStdString();
    ASSERT_TRUE(copia.Concludi());
    ScritturaTabella diversa;
    ASSERT_TRUE(diversa.Crea(Dati("DIVERSA.vew"), CampiPunti));
    // The destination lacks LUNGO: records are copied whole, so the fields must be the same. The
    // refusal does not spoil the writer, which can still be finished.
    EXPECT_FALSE(diversa.CopiaDa(lettura, tenuta));
    EXPECT_TRUE(diversa.Errore().contains("non ha i campi")) << diversa.Errore().toStdString();
    EXPECT_TRUE(diversa.Concludi());
    lettura.Chiudi();
    EXPECT_TRUE(altra.Apri(percorso));
    QList<QByteArray> tenute;
    // The expected rows are chosen from the raw bytes, where 1 to 10 are NUM, so this side of the
    // comparison depends on neither the reader nor the filter above.
    for (const QByteArray& riga : LeggiDbase(percorso).Righe)
        if (!riga.mid(1, 10).trimmed().endsWith('3'))
            tenute << riga;
    EXPECT_EQ(LeggiDbase(Dati("COPIA.vew")).Righe, tenute);
}

TEST_F(TabellaFile, NomeDiCampoSenzaTerminatoreLettoDiDieciCaratteri) {
    // Eleven letters fill the name's slot with no terminator: the name is the ten that any
    // dBase writer can store, so that a copy has the same fields as the table.
    const QString originale = Dati("UNDICI.DBF");
    ASSERT_TRUE(QFile::copy(FileDatiTest("campo_nome_undici.dbf"), originale));
    Tabella t;
    ASSERT_TRUE(t.Apri(originale)) << t.Errore().toStdString();
    ASSERT_EQ(t.Struttura(), QList<DefinizioneCampo>({{"ABCDEFGHIJ", 'C', 3, 0}}));
    // The ten-letter name works for lookups too, again without regard to case.
    EXPECT_EQ(t.LeggiTesto(0, "abcdefghij"), "abc");
    ASSERT_TRUE(t.CopiaIn(Dati("COPIA.DBF"))) << t.Errore().toStdString();
    Tabella copia;
    ASSERT_TRUE(copia.Apri(Dati("COPIA.DBF"))) << copia.Errore().toStdString();
    // Ten letters fit the slot with a terminator to spare, so the name survives the writing and
    // the copy matches.
    EXPECT_EQ(copia.Struttura(), t.Struttura());
}
