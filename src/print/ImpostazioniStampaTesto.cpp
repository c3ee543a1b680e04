/*
 * Loads and saves the text report's print settings through tables that tie an INI section and key
 * to a member and its default, and converts fonts, styles, colours, dates and page numbers between
 * text and Qt values. Leggi and Scrivi walk the same tables in the same order. The header's lines
 * and the two fonts have helpers instead, which set the "%1" part of a section or key, use it and
 * clear it again. Scrivi and ScriviEsportazione end with Conferma, whose result they return. Style
 * and colour words are recognised both in Italian and in translation.
 */
#include "print/ImpostazioniStampaTesto.h"

#include "platform/ImpostazioniIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <array>

namespace {

// Nome is the Italian word, which doubles as the key given to Traduci.
struct ColoreNominato {
    const char* Nome;
    QRgb Valore;
};

// qRgb sets the alpha to 255, as QColor::rgb() does, so TestoDaColore can compare whole values.
constexpr std::array<ColoreNominato, 8> ColoriNominati{{{"Nero", qRgb(0, 0, 0)},
                                                        {"Blu", qRgb(0, 0, 255)},
                                                        {"Verde", qRgb(0, 255, 0)},
                                                        {"Rosso", qRgb(255, 0, 0)},
                                                        {"Azzurro", qRgb(0, 255, 255)},
                                                        {"Magenta", qRgb(255, 0, 255)},
                                                        {"Giallo", qRgb(255, 255, 0)},
                                                        {"Bianco", qRgb(255, 255, 255)}}};

// The order is shared: TestoStile and TestoStileFonte pair these words by index with their arrays
// of flags, while LeggiStile and ApplicaStileFonte use the indexes 0 to 3 directly. Moving a word
// means changing all four.
const std::array<const char*, 4> ParoleStile{"Grassetto", "Corsivo", "Sottolineato", "Barrato"};

// Looks for the word anywhere in the text, so "Grassetto+Corsivo+" answers yes for both words
// without being split. The Italian form is tried as well as the translation, so a text saved under
// another interface language that used the Italian words is still understood.
bool ContieneParola(const QString& testo, const char* parola) {
    const QString italiano = QString::fromLatin1(parola);
    return testo.contains(italiano, Qt::CaseInsensitive) ||
           testo.contains(Traduci(italiano), Qt::CaseInsensitive);
}

// Holds the replacement clock. A static inside the function is built at the first call, so it does
// not depend on the initialisation order of other globals; the reference lets
// ImpostaOrologioStampa assign to it.
std::function<QDateTime()>& Orologio() {
    static std::function<QDateTime()> orologio;
    return orologio;
}

// How a header's or footer's font is kept: the style as its words.
struct FonteSalvata {
    QString Nome;
    int Dimensione = 10;
    QString Stile;
    int Colore = 0;
};
// "%1" is the section of the header or of the footer.
constexpr CampoImpostazioni<FonteSalvata> CampiFonte[] = {
    {"%1", "NomeFonte", &FonteSalvata::Nome, "Courier New"},
    {"%1", "DimensioneFonte", &FonteSalvata::Dimensione, 10},
    {"%1", "StileFonte", &FonteSalvata::Stile, ""},
    {"%1", "ColoreFonte", &FonteSalvata::Colore, 0},
};

// The same four keys serve header and footer: sezione takes the place of "%1" in CampiFonte. The
// style passes through FonteSalvata as text because FonteRapporto holds it as four flags.
void LeggiFonte(AccessoIni& ini, const char* sezione, FonteRapporto& fonte) {
    FonteSalvata salvata;
    ini.ImpostaParte(sezione);
    LeggiCampi(ini, CampiFonte, salvata);
    // Cleared so that the part does not carry over to the tables read next through the same ini.
    ini.ImpostaParte({});
    fonte.Nome = salvata.Nome;
    fonte.Dimensione = salvata.Dimensione;
    fonte.LeggiStile(salvata.Stile);
    fonte.Colore = salvata.Colore;
}

// The braces fill FonteSalvata by position, so their values must follow the order of its fields.
void ScriviFonte(AccessoIni& ini, const char* sezione, const FonteRapporto& fonte) {
    ini.ImpostaParte(sezione);
    ScriviCampi(ini, CampiFonte, {fonte.Nome, fonte.Dimensione, fonte.TestoStile(), fonte.Colore});
    ini.ImpostaParte({});
}

} // namespace

// Stands outside the unnamed namespaces because the header declares it extern; that earlier
// declaration gives the constant external linkage. CampiImmagine uses it too, so the key is
// spelled in one place.
constexpr Impostazione<QString> ImmagineIntestazione{FileDatoAllaChiamata, "BMP", "NomeFile", ""};

namespace {

using IST = ImpostazioniStampaTesto;
// STAMPA.INI in the order the dialog writes it: a user's file keeps its keys where they are
// and a new key goes where it always went.
constexpr CampoImpostazioni<IST> CampiPdf[] = {
    {"STAMPA", "OpenPDF", &IST::ApriPdf, true},
    {"STAMPA", "DirPDF", &IST::CartellaPdf, "", PredefinitoDalRecord},
};
constexpr CampoImpostazioni<IST> CampiStampante[] = {
    {"STAMPANTE", "Stampante", &IST::Stampante, ""},
};
// The defaults repeat those of the struct's members and constructor. Change both together, or a
// new object and one read from an empty file would differ.
constexpr CampoImpostazioni<IST> CampiPagina[] = {
    {"PRINTER", "Orient", &IST::Orientamento, 1},
    {"FONTETESTO", "Nome", &IST::NomeFonte, "Courier New"},
    {"FONTETESTO", "Dimensione", &IST::DimensioneFonte, "10"},
    {"FONTETESTO", "Stile", &IST::StileFonte, "Normale", TestoTradotto},
    {"FONTETESTO", "Colore", &IST::ColoreFonte, "Nero", TestoTradotto},
    {"MARGINI", "Superiore", &IST::MargSup, 20},
    {"MARGINI", "Inferiore", &IST::MargInf, 20},
    {"MARGINI", "Destro", &IST::MargDx, 20},
    {"MARGINI", "Sinistro", &IST::MargSx, 20},
    {"GRIGLIA", "Verticale", &IST::GrigliaVerticale, false},
    {"GRIGLIA", "Orizzontale", &IST::GrigliaOrizzontale, false},
    {"GRIGLIA", "LineeEsterne", &IST::LineeEsterne, false},
    {"GRIGLIA", "Distanza", &IST::DistGriglia, "-1"},
    {"INTESTAZIONE", "Abilita", &IST::StampaIntestazione, true},
    {"INTESTAZIONE", "Allineamento", &IST::AllineamentoInt, 0},
};
// The header's lines: their number, then "Riga0", "Riga1"...
constexpr VoceIni NumeroRighe{
    "INTESTAZIONE", "NumRighe", TipoImpostazione::Intero, {.Intero = 0}, {}};
// "%1" is the line's index from 0, set with ImpostaParte before each access.
constexpr VoceIni RigaIntestazione{
    "INTESTAZIONE", "Riga%1", TipoImpostazione::Testo, {.Testo = ""}, {}};
// A table of its own because this key comes after the header's lines, which no table can list.
constexpr CampoImpostazioni<IST> CampiPrimaOTutte[] = {
    {"INTESTAZIONE", "PrimaOTutte", &IST::PrimaOTutte, 0},
};
// Ends in the middle of PIEDIPAGINA because the footer's font keys, handled by LeggiFonte and
// ScriviFonte, come between "Testo" and "Allineamento".
constexpr CampoImpostazioni<IST> CampiImmagine[] = {
    {"BMP", "Abilita", &IST::InserireBmp, false},
    {ImmagineIntestazione, &IST::NomeFileBmp},
    {"BMP", "Posizione", &IST::PosizioneBmp, 0},
    {"BMP", "Larghezza", &IST::LarghezzaBmp, "10"},
    {"BMP", "Altezza", &IST::AltezzaBmp, "10"},
    {"CORNICE", "Tipo", &IST::Cornice, 0},
    {"CORNICE", "Arrotondata", &IST::CorniceArrotondata, false},
    {"CORNICE", "Ombra", &IST::OmbraCornice, false},
    {"DATA/ORA", "Abilita", &IST::InserireDataOra, true},
    {"DATA/ORA", "Formato", &IST::FormatoDataOra, "Roma, %G %g/%m/%s%a, %o:%n:%c", TestoTradotto},
    {"DATA/ORA", "Posizione", &IST::PosizioneDataOra, 2},
    {"DATA/ORA", "Dimensione", &IST::DimDataOra, 10},
    {"PIEDIPAGINA", "Abilita", &IST::StampaPieDiPagina, true},
    {"PIEDIPAGINA", "Testo", &IST::TestoPieDiPagina, ""},
};
constexpr CampoImpostazioni<IST> CampiPiede[] = {
    {"PIEDIPAGINA", "Allineamento", &IST::AllineamentoPie, 0},
    {"NUMEROPAGINA", "Abilita", &IST::InserirePagina, false},
    // Its default, "Pagina %p" translated word by word, is the record's.
    {"NUMEROPAGINA", "Formato", &IST::FormatoPagina, "", PredefinitoDalRecord},
    {"NUMEROPAGINA", "Posizione", &IST::PosizionePagina, 0},
    {"NUMEROPAGINA", "Inizio", &IST::InizioPagina, 1},
    {"SEPARATORE", "Tipo", &IST::Separatore, 0},
    {"TUTTEONOPRIMA", "Tipo", &IST::TutteONoPrima, 0},
};
// Kept apart because it is skipped in PDF mode and is also read and written alone by
// LeggiEsportazione and ScriviEsportazione.
constexpr CampoImpostazioni<IST> CampiEsportazione[] = {
    {"PRINTFILE", "Separator", &IST::SeparatoreFile, ";"},
    {"PRINTFILE", "CarDec", &IST::CarDec, ","},
    {"PRINTFILE", "LastFile", &IST::UltimoFile, "Nessun file generato", TestoTradotto},
    {"PRINTFILE", "ExpTitle", &IST::EsportaTitoli, true},
    {"PRINTFILE", "ExpGenText", &IST::EsportaTesti, true},
};

// "%p" stays out of the translated text, so a translation cannot lose the placeholder that
// FormattaNumeroPagina replaces.
QString FormatoPaginaPredefinito() {
    return Traduci("Pagina") + QStringLiteral(" %p");
}

// Replaces the list with as many lines as NumRighe says: 2 reads "Riga0" and "Riga1", while zero
// or a negative number leaves the list empty. A line is appended whatever Leggi finds, so the
// positions in the list match the numbers in the keys.
void LeggiRigheIntestazione(AccessoIni& ini, QStringList& righe) {
    righe.clear();
    int numero = 0;
    ini.Leggi(NumeroRighe, &numero);
    for (int i = 0; i < numero; ++i) {
        QString riga;
        ini.ImpostaParte(QString::number(i));
        ini.Leggi(RigaIntestazione, &riga);
        righe.append(riga);
    }
    ini.ImpostaParte({});
}

void ScriviRigheIntestazione(AccessoIni& ini, const QStringList& righe) {
    // Lines left over from a longer header would be read again by nobody: drop them.
    const QString prefisso = QString::fromUtf8(RigaIntestazione.Chiave).section('%', 0, 0);
    // The prefix is "Riga", the part of the key before "%". "NumRighe" does not start with it and
    // so is not deleted here.
    for (const QString& chiave : ini.ChiaviSezione(RigaIntestazione))
        if (chiave.startsWith(prefisso, Qt::CaseInsensitive)) {
            // What follows the prefix becomes the part again: "Riga12" gives "12", from which
            // Elimina rebuilds the key "Riga12".
            ini.ImpostaParte(chiave.mid(prefisso.size()));
            ini.Elimina(RigaIntestazione);
        }
    ini.ImpostaParte({});
    const int numero = int(righe.size());
    ini.Scrivi(NumeroRighe, &numero);
    for (int i = 0; i < numero; ++i) {
        ini.ImpostaParte(QString::number(i));
        ini.Scrivi(RigaIntestazione, &righe[i]);
    }
    ini.ImpostaParte({});
}

} // namespace

QFont FonteRapporto::Fonte() const {
    QFont fonte(Nome);
    // QFont rejects point sizes of zero or less, so 1 is the smallest passed on.
    fonte.setPointSize(std::max(1, Dimensione));
    fonte.setBold(Grassetto);
    fonte.setItalic(Corsivo);
    fonte.setUnderline(Sottolineato);
    fonte.setStrikeOut(Barrato);
    return fonte;
}

QColor FonteRapporto::ColoreQt() const {
    return ColoreDaWindows(Colore);
}

void FonteRapporto::DaFonte(const QFont& fonte, const QColor& colore) {
    Nome = fonte.family();
    // pointSize() is -1 for a font whose size was set in pixels; the size already held is kept
    // then.
    Dimensione = fonte.pointSize() > 0 ? fonte.pointSize() : Dimensione;
    Grassetto = fonte.bold();
    Corsivo = fonte.italic();
    Sottolineato = fonte.underline();
    Barrato = fonte.strikeOut();
    Colore = ColoreWindows(colore);
}

// Writes the Italian words, not the translated ones, so the stored text does not change with the
// interface language. Bold and underlined give "Grassetto+Sottolineato+"; with no style the text
// is empty.
QString FonteRapporto::TestoStile() const {
    QString testo;
    const std::array<bool, 4> stili{Grassetto, Corsivo, Sottolineato, Barrato};
    for (size_t i = 0; i < stili.size(); ++i)
        if (stili[i])
            testo += QString::fromLatin1(ParoleStile[i]) + u'+';
    return testo;
}

// Sets all four flags each time, so an empty text clears the styles held before.
void FonteRapporto::LeggiStile(const QString& testo) {
    Grassetto = ContieneParola(testo, ParoleStile[0]);
    Corsivo = ContieneParola(testo, ParoleStile[1]);
    Sottolineato = ContieneParola(testo, ParoleStile[2]);
    Barrato = ContieneParola(testo, ParoleStile[3]);
}

// These defaults need Traduci at run time and so cannot be plain member initialisers like the
// others in the header.
ImpostazioniStampaTesto::ImpostazioniStampaTesto()
    : StileFonte(Traduci("Normale")), ColoreFonte(Traduci("Nero")),
      FormatoDataOra(Traduci("Roma, %G %g/%m/%s%a, %o:%n:%c")),
      FormatoPagina(FormatoPaginaPredefinito()), UltimoFile(Traduci("Nessun file generato")) {}

// The two modes read different sets of keys from the same file. Members belonging to the mode not
// chosen keep their present values, for example Stampante when pdf is true.
void ImpostazioniStampaTesto::Leggi(const QString& fileIni, bool pdf) {
    AccessoIni ini(RisolviPercorso(fileIni));
    if (pdf)
        LeggiCampi(ini, CampiPdf, *this);
    else
        LeggiCampi(ini, CampiStampante, *this);
    LeggiCampi(ini, CampiPagina, *this);
    LeggiRigheIntestazione(ini, RigheIntestazione);
    LeggiCampi(ini, CampiPrimaOTutte, *this);
    LeggiFonte(ini, "INTESTAZIONE", FonteIntestazione);
    LeggiCampi(ini, CampiImmagine, *this);
    LeggiFonte(ini, "PIEDIPAGINA", FontePieDiPagina);
    // The table takes this key's default from the record itself, so the member must hold the
    // default before the read. Otherwise a format left by an earlier Leggi would stand in for a
    // missing key.
    FormatoPagina = FormatoPaginaPredefinito();
    LeggiCampi(ini, CampiPiede, *this);
    if (!pdf)
        LeggiCampi(ini, CampiEsportazione, *this);
}

void ImpostazioniStampaTesto::LeggiEsportazione(const QString& fileIni) {
    LeggiCampi(AccessoIni(RisolviPercorso(fileIni)), CampiEsportazione, *this);
}

// Mirrors the sequence of Leggi; a table added to one must be added to the other at the same
// place. The trimming is done on a copy, so the object keeps the texts as typed.
bool ImpostazioniStampaTesto::Scrivi(const QString& fileIni, bool pdf) const {
    // The texts typed in the dialog are kept without their surrounding spaces.
    ImpostazioniStampaTesto scritte = *this;
    scritte.DistGriglia = DistGriglia.trimmed();
    scritte.NomeFileBmp = NomeFileBmp.trimmed();
    scritte.FormatoDataOra = FormatoDataOra.trimmed();
    AccessoIni ini(RisolviPercorso(fileIni));
    if (pdf)
        ScriviCampi(ini, CampiPdf, scritte);
    else
        ScriviCampi(ini, CampiStampante, scritte);
    ScriviCampi(ini, CampiPagina, scritte);
    ScriviRigheIntestazione(ini, RigheIntestazione);
    ScriviCampi(ini, CampiPrimaOTutte, scritte);
    ScriviFonte(ini, "INTESTAZIONE", FonteIntestazione);
    ScriviCampi(ini, CampiImmagine, scritte);
    ScriviFonte(ini, "PIEDIPAGINA", FontePieDiPagina);
    ScriviCampi(ini, CampiPiede, scritte);
    if (!pdf)
        ScriviCampi(ini, CampiEsportazione, scritte);
    return ini.Conferma();
}

bool ImpostazioniStampaTesto::ScriviEsportazione(const QString& fileIni) const {
    AccessoIni ini(RisolviPercorso(fileIni));
    ScriviCampi(ini, CampiEsportazione, *this);
    return ini.Conferma();
}

// The size is kept as text: "12" gives 12 points, while an empty text, "abc" or "0" falls back to
// 10.
QFont ImpostazioniStampaTesto::FonteBase() const {
    QFont fonte(NomeFonte);
    bool ok = false;
    const int dimensione = DimensioneFonte.trimmed().toInt(&ok);
    fonte.setPointSize(ok && dimensione > 0 ? dimensione : 10);
    ApplicaStileFonte(fonte, StileFonte);
    return fonte;
}

QColor ImpostazioniStampaTesto::ColoreBase() const {
    return ColoreDaTesto(ColoreFonte);
}

// "4.5" gives 4.5; an empty text or "abc" gives -1, the same as the default setting.
double ImpostazioniStampaTesto::DistanzaRighe() const {
    bool ok = false;
    const double distanza = DistGriglia.trimmed().toDouble(&ok);
    return ok ? distanza : -1;
}

// Names are tried first, ignoring case and surrounding spaces, and the hexadecimal reading follows
// when none matches.
QColor ColoreDaTesto(const QString& testo) {
    const QString nome = testo.trimmed();
    for (const ColoreNominato& colore : ColoriNominati) {
        const QString italiano = QString::fromLatin1(colore.Nome);
        if (nome.compare(italiano, Qt::CaseInsensitive) == 0 ||
            nome.compare(Traduci(italiano), Qt::CaseInsensitive) == 0)
            return QColor(colore.Valore);
    }
    bool ok = false;
    // "$000000FF" becomes 0xFF, which is red because the low byte holds red. The mask drops the
    // top byte, which is not part of the colour.
    const uint valore = QString(nome).remove(u'$').toUInt(&ok, 16);
    return ok ? ColoreDaWindows(int(valore & 0xFFFFFF)) : QColor(Qt::black);
}

// A colour must equal a named one exactly to get its name. Otherwise (255, 128, 0) gives 0x80FF,
// written "000080FF", which ColoreDaTesto turns back into the same colour.
QString TestoDaColore(const QColor& colore) {
    for (const ColoreNominato& nominato : ColoriNominati)
        if (colore.rgb() == nominato.Valore)
            return Traduci(QString::fromLatin1(nominato.Nome));
    return QStringLiteral("%1").arg(uint(ColoreWindows(colore)), 8, 16, QLatin1Char('0')).toUpper();
}

// Unlike FonteRapporto::TestoStile, this text is translated and has no closing "+".
// ApplicaStileFonte reads it back by searching for the same words.
QString TestoStileFonte(const QFont& fonte) {
    QStringList parole;
    const std::array<bool, 4> stili{fonte.bold(), fonte.italic(), fonte.underline(),
                                    fonte.strikeOut()};
    for (size_t i = 0; i < stili.size(); ++i)
        if (stili[i])
            parole.append(Traduci(QString::fromLatin1(ParoleStile[i])));
    return parole.isEmpty() ? Traduci("Normale") : parole.join(u'+');
}

// Each style is set or removed, so a text with none of the words, such as "Normale", makes the
// font plain.
void ApplicaStileFonte(QFont& fonte, const QString& testo) {
    fonte.setBold(ContieneParola(testo, ParoleStile[0]));
    fonte.setItalic(ContieneParola(testo, ParoleStile[1]));
    fonte.setUnderline(ContieneParola(testo, ParoleStile[2]));
    fonte.setStrikeOut(ContieneParola(testo, ParoleStile[3]));
}

// 0x00FFFF gives red 255, green 255 and blue 0, which is yellow. Bits above the third byte are
// ignored.
QColor ColoreDaWindows(int valore) {
    return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF);
}

// Alpha is dropped: the value has room for the three colour bytes only.
int ColoreWindows(const QColor& colore) {
    return colore.red() | (colore.green() << 8) | (colore.blue() << 16);
}

// momento must hold a valid date: every value is worked out even if the format does not use it,
// and a null date has month 0, which is no index into Mesi.
QString FormattaDataOra(const QString& formato, const QDateTime& momento) {
    static const std::array<const char*, 7> Giorni{"Domenica", "Lunedi'",  "Martedi'", "Mercoledi'",
                                                   "Giovedi'", "Venerdi'", "Sabato"};
    static const std::array<const char*, 12> Mesi{"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                  "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                  "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    const QDate data = momento.date();
    const QTime ora = momento.time();
    const auto dueCifre = [](int n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    // Qt numbers the days from Monday 1 to Sunday 7, so the remainder by 7 puts Sunday at 0, where
    // Giorni starts. Century and year are separate: on 5 March 2024 "%G %g/%m/%s%a" gives
    // "Martedi' 05/03/2024" before translation.
    const std::array<std::pair<const char*, QString>, 9> segnaposto{{
        {"%g", dueCifre(data.day())},
        {"%G", Traduci(QString::fromLatin1(Giorni[data.dayOfWeek() % 7]))},
        {"%m", dueCifre(data.month())},
        {"%M", Traduci(QString::fromLatin1(Mesi[data.month() - 1]))},
        {"%s", dueCifre(data.year() / 100)},
        {"%a", dueCifre(data.year() % 100)},
        {"%o", dueCifre(ora.hour())},
        {"%n", dueCifre(ora.minute())},
        {"%c", dueCifre(ora.second())},
    }};
    QString testo = formato;
    for (const auto& [chiave, valore] : segnaposto) {
        // The search respects case, which keeps "%g" apart from "%G" and "%m" apart from "%M".
        const qsizetype posizione = testo.indexOf(QLatin1StringView(chiave));
        if (posizione >= 0)
            testo.replace(posizione, 2, valore);
    }
    return testo;
}

// Works on a copy, since replace changes its string in place. Every "%p" is replaced, unlike the
// placeholders of the date line.
QString FormattaNumeroPagina(const QString& formato, int numero) {
    return QString(formato).replace(QStringLiteral("%p"), QString::number(numero));
}

void ImpostaOrologioStampa(std::function<QDateTime()> orologio) {
    Orologio() = std::move(orologio);
}

// The first pair of parentheses fetches the stored function and the second calls it. The test is
// made at each call, so a change of clock takes effect at once.
QDateTime OraStampa() {
    return Orologio() ? Orologio()() : QDateTime::currentDateTime();
}
