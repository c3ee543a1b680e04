/*
 * Checks the reading and writing of INI files, text encodings, the translation dictionary, the
 * default answers of message boxes and the filling of "%s" formats. The INI tests prepare a file,
 * work on it through a FileIni and then look at the disk, either as raw bytes or through a second
 * FileIni, so that a value held only in memory cannot pass for a written one. Writes go out at
 * once unless Raggruppa has been called, and then they wait for Conferma.
 */
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "support/Ambiente.h"

#include <QFile>

using FileIniTest = TestConCartella;

// Values are kept raw: the spaces around the equals sign go, but commas, inner spaces and quotes
// stay for the caller to interpret.
TEST_F(FileIniTest, ValoriGrezziNomiSenzaMaiuscolePrimaCorrispondenza) {
    const QString file = ScriviFile("STRUCT.INF", "; commento\r\n"
                                                  "[Punti]\r\n"
                                                  "Campo1 = A_PIANA, N, 20, 6\r\n"
                                                  "Nota=\"tra virgolette\"\r\n"
                                                  "campo1=seconda\r\n"
                                                  "[PUNTI]\r\n"
                                                  "Altro=1\r\n");
    FileIni ini(file);
    // Two keys match without regard to case, Campo1 and campo1; the first in the file wins, so
    // "seconda" is not returned.
    EXPECT_EQ(ini.LeggiTesto("punti", "CAMPO1"), "A_PIANA, N, 20, 6");
    EXPECT_EQ(ini.LeggiTesto("PUNTI", "nota"), "\"tra virgolette\"");
    // The first section of a name is the one that counts.
    EXPECT_EQ(ini.LeggiTesto("Punti", "Altro", "def"), "def");
    EXPECT_EQ(ini.LeggiTesto("Manca", "Campo1", "def"), "def");
    // The listing, unlike a lookup, keeps both spellings of the repeated key, in file order. Altro
    // is absent because it stands in the second section of that name.
    EXPECT_EQ(ini.LeggiChiavi("punti"), QStringList({"Campo1", "Nota", "campo1"}));
}

TEST_F(FileIniTest, NumeriEBooleani) {
    const QString file =
        ScriviFile("CAD.INI", "[A]\nI=42\nH=$1F\nX=abc\nR=1.5\nRv=1,5\nB=0\nB2=7\n");
    FileIni ini(file);
    EXPECT_EQ(ini.LeggiIntero("A", "I", 0), 42);
    // A dollar sign marks hexadecimal: $1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.LeggiIntero("A", "H", 0), 31);
    // Text that is no number gives the caller's default, not 0.
    EXPECT_EQ(ini.LeggiIntero("A", "X", -3), -3);
    EXPECT_DOUBLE_EQ(ini.LeggiReale("A", "R", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.LeggiReale("A", "Rv", 9), 9); // a comma is no decimal separator
    EXPECT_FALSE(ini.LeggiBooleano("A", "B", true));
    // Any number other than 0 counts as true, here 7.
    EXPECT_TRUE(ini.LeggiBooleano("A", "B2", false));
    // "abc" is neither true nor false, so the default decides.
    EXPECT_TRUE(ini.LeggiBooleano("A", "X", true));
}

TEST_F(FileIniTest, ScritturaConservaOrdineEAltreRighe) {
    const QString file = ScriviFile("ZOV.ini", "; intestazione\r\n[Dir]\r\nDirTmp=C:\\Tmp\\\r\n"
                                               "\r\n[General]\r\nLavoro=PROVA\r\n");
    FileIni ini(file);
    // The new key goes after the last key of its section and before the blank line, so the gap
    // ahead of [General] survives.
    ASSERT_TRUE(ini.ScriviTesto("dir", "DirLavori", "/dati/"));
    // An existing key is replaced where it stands and takes the spelling of the call: Lavoro
    // becomes lavoro.
    ASSERT_TRUE(ini.ScriviTesto("GENERAL", "lavoro", "ALTRO"));
    // A section not yet in the file is added at the end, with a blank line before it.
    ASSERT_TRUE(ini.ScriviIntero("Nuova", "N", 3));
    QFile f(file);
    // Opened without the Text flag, so the comparison also covers the "\r\n" line ends.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "; intestazione\r\n[Dir]\r\nDirTmp=C:\\Tmp\\\r\nDirLavori=/dati/\r\n\r\n"
              "[General]\r\nlavoro=ALTRO\r\n\r\n[Nuova]\r\nN=3\r\n");
    // A second object sees what the first wrote.
    EXPECT_EQ(FileIni(file).LeggiIntero("nuova", "n", 0), 3);
    ASSERT_TRUE(ini.EliminaSezione("Dir"));
    EXPECT_FALSE(FileIni(file).EsisteSezione("DIR"));
}

// Grouped writes reach the file once, at Conferma, byte for byte as the same writes made one
// by one; meanwhile the object reads its own pending values and the file is as it was.
TEST_F(FileIniTest, ScrittureRaggruppateUnaSolaVolta) {
    const QString prima = "; intestazione\r\n[Dir]\r\nDirTmp=C:\\Tmp\\\r\n";
    const QString uno = ScriviFile("UNO.ini", prima), due = ScriviFile("DUE.ini", prima);
    // The sequence adds a key, creates a section, replaces a value and deletes a key it has just
    // written. The deletion works only if pending writes build on each other, as they would on
    // disk.
    const auto scrivi = [](FileIni& ini) {
        return ini.ScriviTesto("dir", "DirLavori", "/dati/") &&
               ini.ScriviBooleano("Nuova", "B", true) && ini.ScriviIntero("Nuova", "N", 3) &&
               ini.ScriviTesto("DIR", "dirtmp", "/tmp/") && ini.EliminaChiave("Nuova", "B");
    };
    FileIni unoAllaVolta(uno), raggruppato(due);
    ASSERT_TRUE(scrivi(unoAllaVolta));
    raggruppato.Raggruppa();
    ASSERT_TRUE(scrivi(raggruppato));
    EXPECT_EQ(raggruppato.LeggiIntero("nuova", "n", 0), 3);
    // A file that cannot be opened gives "?", so it is not mistaken for an empty one.
    const auto contenuto = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    };
    EXPECT_EQ(QString::fromLatin1(contenuto(due)), prima);
    ASSERT_TRUE(raggruppato.Conferma());
    EXPECT_EQ(contenuto(due), contenuto(uno));
    EXPECT_EQ(FileIni(due).LeggiTesto("Dir", "DirTmp"), "/tmp/");
    // After Conferma writes go out at once again.
    ASSERT_TRUE(raggruppato.ScriviIntero("Nuova", "N", 4));
    EXPECT_EQ(FileIni(due).LeggiIntero("Nuova", "N", 0), 4);
}

TEST_F(FileIniTest, FileMancanteDaiPredefinitiEScritturaLoCrea) {
    FileIni ini(CartellaProgramma + "nuovo.ini");
    EXPECT_EQ(ini.LeggiIntero("S", "K", 5), 5);
    ASSERT_TRUE(ini.ScriviBooleano("S", "K", true));
    // The default is false here, so true can only come from the file just created.
    EXPECT_TRUE(FileIni(CartellaProgramma + "nuovo.ini").LeggiBooleano("S", "K", false));
}

TEST_F(FileIniTest, FileAperturaSenzaRiguardoAlleMaiuscole) {
    ScriviFile("Cad.ini", "[X]\nY=1\n");
    FileIni ini(CartellaProgramma + "CAD.INI");
    EXPECT_EQ(ini.LeggiIntero("X", "Y", 0), 1);
    EXPECT_TRUE(EsisteFile(CartellaProgramma + "CAD.INI"));
    // The dot belongs to the folder .local; only the name after the last slash can give an
    // extension.
    EXPECT_EQ(EstensioneFile("/home/u/.local/share/zov/FILE"), "");
    // Extensions come back in capitals, whatever the file's spelling.
    EXPECT_EQ(EstensioneFile("/home/u/.local/a.dxf"), "DXF");
}

TEST_F(FileIniTest, TestiWindows1252) {
    // The euro sign and the dash exist in Windows-1252 but not in Latin-1, so a plain Latin-1
    // conversion would fail here.
    const QString testo = QString::fromUtf8("perché € – àèìòù");
    EXPECT_EQ(DaWindows1252(AWindows1252(testo)), testo);
    EXPECT_EQ(AWindows1252(QString::fromUtf8("€")), QByteArray("\x80"));
    ScriviFile("t.ini", QString::fromUtf8("[S]\nK=città €\n"));
    EXPECT_EQ(FileIni(CartellaProgramma + "t.ini").LeggiTesto("S", "K"),
              QString::fromUtf8("città €"));
}

// A line decoded into a string used again is the line decoded afresh, a byte beyond ASCII
// anywhere in it (in or after the first sixteen, read at once) and a copy of the string held
// meanwhile untouched; a text is UTF-8 only with a valid character beyond ASCII somewhere.
TEST(Codifica, RigaDecodificataInUnaStringaRiusataEUtf8OltreAscii) {
    QString riusata, precedente;
    // Lengths up to 40 cover texts shorter than sixteen bytes, whole blocks and the remainder
    // after them. Position -1 is the round with ASCII only.
    for (int lunghezza = 0; lunghezza <= 40; ++lunghezza)
        for (int posizione = -1; posizione < lunghezza; ++posizione) {
            std::string byte(size_t(lunghezza), 'a');
            // With at most 40 characters the remainder never wraps, so each filler byte in a line
            // is different and a shifted or repeated block shows.
            for (int i = 0; i < lunghezza; ++i)
                byte[size_t(i)] = char('0' + i % 43);
            // The byte changes with the position, from 0x80 to 0xA7, and so crosses 0x80 to 0x9F,
            // where Windows-1252 and Latin-1 differ.
            if (posizione >= 0)
                byte[size_t(posizione)] = char(0x80 + posizione);
            QString atteso;
            // Decoding one byte at a time keeps the expected text clear of the path that reads
            // sixteen at once.
            for (const char b : byte)
                atteso += DaWindows1252(std::string_view(&b, 1));
            // This copy shares its buffer with riusata, as Qt strings do. If the decoder wrote
            // into that buffer without detaching, tenuta would change too and no longer equal
            // precedente.
            const QString tenuta = riusata;
            DaWindows1252(byte, riusata);
            EXPECT_EQ(riusata, atteso) << lunghezza << " " << posizione;
            EXPECT_EQ(DaWindows1252(byte), atteso);
            EXPECT_EQ(tenuta, precedente);
            precedente = atteso;

            // Two extra bytes leave room for the two-byte character even at the last position.
            // Pure ASCII must answer false.
            QByteArray utf8(lunghezza + 2, 'x');
            EXPECT_FALSE(TestoInUtf8(utf8));
            if (posizione >= 0) {
                utf8.replace(posizione, 2, "\xC3\xA8");
                EXPECT_TRUE(TestoInUtf8(utf8)) << posizione;
                // The lead byte 0xC3 now has no continuation byte after it, which makes the text
                // invalid UTF-8.
                utf8[posizione + 1] = 'x';
                EXPECT_FALSE(TestoInUtf8(utf8)) << posizione;
            }
        }
}

TEST_F(FileIniTest, DizionarioConRitornoAllItaliano) {
    QFile file(CartellaProgramma + "ZOV.mld");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Columns are separated by tabs: Italian, language 2, language 3. The file holds a backslash
    // and an n, which must match a real line break in the looked-up text. "Solo" has an empty
    // second column and "Riga\nDue" lacks the third, so both fall back to Italian there.
    file.write("# prova\nAnnulla\tCancel\tAbbrechen\nRiga\\nDue\tLine\\nTwo\nSolo\t\tNur\n");
    file.close();
    Traduzione t;
    ASSERT_TRUE(t.Carica(CartellaProgramma + "ZOV.mld"));
    EXPECT_EQ(t.Traduci("Annulla"), "Annulla");
    t.ImpostaLingua(2);
    EXPECT_EQ(t.Traduci("Annulla"), "Cancel");
    EXPECT_EQ(t.Traduci("Riga\nDue"), "Line\nTwo");
    EXPECT_EQ(t.Traduci("Solo"), "Solo");
    EXPECT_EQ(t.Traduci("Sconosciuto"), "Sconosciuto");
    t.ImpostaLingua(3);
    EXPECT_EQ(t.Traduci("Solo"), "Nur");
    EXPECT_EQ(t.Traduci("Riga\nDue"), "Riga\nDue");
}

TEST(Interfaccia, PulsantePredefinito) {
    // With no MB_DEFBUTTON flag the first button is the answer; MB_DEFBUTTON3 on Yes, No, Cancel
    // picks Cancel. Icon flags share the same number and must not disturb the choice.
    EXPECT_EQ(RispostaPredefinita(MB_OK), IDOK);
    EXPECT_EQ(RispostaPredefinita(MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(RispostaPredefinita(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(RispostaPredefinita(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

// Each "%s" takes the next value (none left: nothing), "%%" is one "%", any other "%" stays,
// and a value is never read for markers.
TEST(Traduzione, FormatoRiempitoInOrdine) {
    struct Caso {
        const char* Modello;
        QStringList Valori;
        const char* Atteso;
    };
    // "%%s" is read from the left: the pair gives one "%", the s is then plain text, and the value
    // goes unused.
    const Caso casi[] = {
        {"", {}, ""},
        {"Totale: %s", {"7"}, "Totale: 7"},
        {"%s e %s", {"a", "b"}, "a e b"},
        {"%s %s.", {"solo"}, "solo ."},
        {"100%% di %s", {"x"}, "100% di x"},
        {"%%s", {"x"}, "%s"},
        {"%d resta %s", {"x"}, "%d resta x"},
        {"fine %", {}, "fine %"},
        {"%s", {"%s%%"}, "%s%%"},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(TraduciFormato(QString::fromUtf8(caso.Modello), caso.Valori),
                  QString::fromUtf8(caso.Atteso))
            << caso.Modello;
}
