#include "print/ImpostazioniStampaTesto.h"

#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <array>

namespace {

struct ColoreNominato {
    const char* Nome;
    QRgb Valore;
};

constexpr std::array<ColoreNominato, 8> ColoriNominati{{{"Nero", qRgb(0, 0, 0)},
                                                        {"Blu", qRgb(0, 0, 255)},
                                                        {"Verde", qRgb(0, 255, 0)},
                                                        {"Rosso", qRgb(255, 0, 0)},
                                                        {"Azzurro", qRgb(0, 255, 255)},
                                                        {"Magenta", qRgb(255, 0, 255)},
                                                        {"Giallo", qRgb(255, 255, 0)},
                                                        {"Bianco", qRgb(255, 255, 255)}}};

const std::array<const char*, 4> ParoleStile{"Grassetto", "Corsivo", "Sottolineato", "Barrato"};

bool ContieneParola(const QString& testo, const char* parola) {
    const QString italiano = QString::fromLatin1(parola);
    return testo.contains(italiano, Qt::CaseInsensitive) ||
           testo.contains(Traduci(italiano), Qt::CaseInsensitive);
}

std::function<QDateTime()>& Orologio() {
    static std::function<QDateTime()> orologio;
    return orologio;
}

void LeggiFonte(const FileIni& ini, const QString& sezione, FonteRapporto& fonte) {
    fonte.Nome = ini.LeggiTesto(sezione, "NomeFonte", "Courier New");
    fonte.Dimensione = ini.LeggiIntero(sezione, "DimensioneFonte", 10);
    fonte.LeggiStile(ini.LeggiTesto(sezione, "StileFonte"));
    fonte.Colore = ini.LeggiIntero(sezione, "ColoreFonte", 0);
}

bool ScriviFonte(FileIni& ini, const QString& sezione, const FonteRapporto& fonte) {
    return ini.ScriviTesto(sezione, "NomeFonte", fonte.Nome) &&
           ini.ScriviIntero(sezione, "DimensioneFonte", fonte.Dimensione) &&
           ini.ScriviTesto(sezione, "StileFonte", fonte.TestoStile()) &&
           ini.ScriviIntero(sezione, "ColoreFonte", fonte.Colore);
}

} // namespace

QFont FonteRapporto::Fonte() const {
    QFont fonte(Nome);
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
    Dimensione = fonte.pointSize() > 0 ? fonte.pointSize() : Dimensione;
    Grassetto = fonte.bold();
    Corsivo = fonte.italic();
    Sottolineato = fonte.underline();
    Barrato = fonte.strikeOut();
    Colore = ColoreWindows(colore);
}

QString FonteRapporto::TestoStile() const {
    QString testo;
    const std::array<bool, 4> stili{Grassetto, Corsivo, Sottolineato, Barrato};
    for (size_t i = 0; i < stili.size(); ++i)
        if (stili[i])
            testo += QString::fromLatin1(ParoleStile[i]) + u'+';
    return testo;
}

void FonteRapporto::LeggiStile(const QString& testo) {
    Grassetto = ContieneParola(testo, ParoleStile[0]);
    Corsivo = ContieneParola(testo, ParoleStile[1]);
    Sottolineato = ContieneParola(testo, ParoleStile[2]);
    Barrato = ContieneParola(testo, ParoleStile[3]);
}

ImpostazioniStampaTesto::ImpostazioniStampaTesto()
    : StileFonte(Traduci("Normale")), ColoreFonte(Traduci("Nero")),
      FormatoDataOra(Traduci("Roma, %G %g/%m/%s%a, %o:%n:%c")),
      FormatoPagina(Traduci("Pagina") + QStringLiteral(" %p")),
      UltimoFile(Traduci("Nessun file generato")) {}

void ImpostazioniStampaTesto::Leggi(const QString& fileIni, bool pdf) {
    const ImpostazioniStampaTesto predefinite;
    const FileIni ini(RisolviPercorso(fileIni));
    if (pdf) {
        ApriPdf = ini.LeggiBooleano("STAMPA", "OpenPDF", true);
        CartellaPdf = ini.LeggiTesto("STAMPA", "DirPDF", CartellaPdf);
    } else {
        Stampante = ini.LeggiTesto("STAMPANTE", "Stampante");
    }
    Orientamento = ini.LeggiIntero("PRINTER", "Orient", 1);
    NomeFonte = ini.LeggiTesto("FONTETESTO", "Nome", predefinite.NomeFonte);
    DimensioneFonte = ini.LeggiTesto("FONTETESTO", "Dimensione", predefinite.DimensioneFonte);
    StileFonte = ini.LeggiTesto("FONTETESTO", "Stile", predefinite.StileFonte);
    ColoreFonte = ini.LeggiTesto("FONTETESTO", "Colore", predefinite.ColoreFonte);
    MargSup = ini.LeggiIntero("MARGINI", "Superiore", 20);
    MargInf = ini.LeggiIntero("MARGINI", "Inferiore", 20);
    MargDx = ini.LeggiIntero("MARGINI", "Destro", 20);
    MargSx = ini.LeggiIntero("MARGINI", "Sinistro", 20);
    GrigliaVerticale = ini.LeggiBooleano("GRIGLIA", "Verticale", false);
    GrigliaOrizzontale = ini.LeggiBooleano("GRIGLIA", "Orizzontale", false);
    LineeEsterne = ini.LeggiBooleano("GRIGLIA", "LineeEsterne", false);
    DistGriglia = ini.LeggiTesto("GRIGLIA", "Distanza", "-1");
    StampaIntestazione = ini.LeggiBooleano("INTESTAZIONE", "Abilita", true);
    AllineamentoInt = ini.LeggiIntero("INTESTAZIONE", "Allineamento", 0);
    RigheIntestazione.clear();
    const int numeroRighe = ini.LeggiIntero("INTESTAZIONE", "NumRighe", 0);
    for (int i = 0; i < numeroRighe; ++i)
        RigheIntestazione.append(ini.LeggiTesto("INTESTAZIONE", QStringLiteral("Riga%1").arg(i)));
    PrimaOTutte = ini.LeggiIntero("INTESTAZIONE", "PrimaOTutte", 0);
    LeggiFonte(ini, "INTESTAZIONE", FonteIntestazione);
    InserireBmp = ini.LeggiBooleano("BMP", "Abilita", false);
    NomeFileBmp = ini.LeggiTesto("BMP", "NomeFile");
    PosizioneBmp = ini.LeggiIntero("BMP", "Posizione", 0);
    LarghezzaBmp = ini.LeggiTesto("BMP", "Larghezza", "10");
    AltezzaBmp = ini.LeggiTesto("BMP", "Altezza", "10");
    Cornice = ini.LeggiIntero("CORNICE", "Tipo", 0);
    CorniceArrotondata = ini.LeggiBooleano("CORNICE", "Arrotondata", false);
    OmbraCornice = ini.LeggiBooleano("CORNICE", "Ombra", false);
    InserireDataOra = ini.LeggiBooleano("DATA/ORA", "Abilita", true);
    FormatoDataOra = ini.LeggiTesto("DATA/ORA", "Formato", predefinite.FormatoDataOra);
    PosizioneDataOra = ini.LeggiIntero("DATA/ORA", "Posizione", 2);
    DimDataOra = ini.LeggiIntero("DATA/ORA", "Dimensione", 10);
    StampaPieDiPagina = ini.LeggiBooleano("PIEDIPAGINA", "Abilita", true);
    TestoPieDiPagina = ini.LeggiTesto("PIEDIPAGINA", "Testo");
    LeggiFonte(ini, "PIEDIPAGINA", FontePieDiPagina);
    AllineamentoPie = ini.LeggiIntero("PIEDIPAGINA", "Allineamento", 0);
    InserirePagina = ini.LeggiBooleano("NUMEROPAGINA", "Abilita", false);
    FormatoPagina = ini.LeggiTesto("NUMEROPAGINA", "Formato", predefinite.FormatoPagina);
    PosizionePagina = ini.LeggiIntero("NUMEROPAGINA", "Posizione", 0);
    InizioPagina = ini.LeggiIntero("NUMEROPAGINA", "Inizio", 1);
    Separatore = ini.LeggiIntero("SEPARATORE", "Tipo", 0);
    TutteONoPrima = ini.LeggiIntero("TUTTEONOPRIMA", "Tipo", 0);
    if (!pdf)
        LeggiEsportazione(fileIni);
}

void ImpostazioniStampaTesto::LeggiEsportazione(const QString& fileIni) {
    const ImpostazioniStampaTesto predefinite;
    const FileIni ini(RisolviPercorso(fileIni));
    SeparatoreFile = ini.LeggiTesto("PRINTFILE", "Separator", ";");
    CarDec = ini.LeggiTesto("PRINTFILE", "CarDec", ",");
    UltimoFile = ini.LeggiTesto("PRINTFILE", "LastFile", predefinite.UltimoFile);
    EsportaTitoli = ini.LeggiBooleano("PRINTFILE", "ExpTitle", true);
    EsportaTesti = ini.LeggiBooleano("PRINTFILE", "ExpGenText", true);
}

bool ImpostazioniStampaTesto::Scrivi(const QString& fileIni, bool pdf) const {
    FileIni ini(RisolviPercorso(fileIni));
    bool ok = true;
    if (pdf) {
        ok &= ini.ScriviBooleano("STAMPA", "OpenPDF", ApriPdf);
        ok &= ini.ScriviTesto("STAMPA", "DirPDF", CartellaPdf);
    } else {
        ok &= ini.ScriviTesto("STAMPANTE", "Stampante", Stampante);
    }
    ok &= ini.ScriviIntero("PRINTER", "Orient", Orientamento);
    ok &= ini.ScriviTesto("FONTETESTO", "Nome", NomeFonte);
    ok &= ini.ScriviTesto("FONTETESTO", "Dimensione", DimensioneFonte);
    ok &= ini.ScriviTesto("FONTETESTO", "Stile", StileFonte);
    ok &= ini.ScriviTesto("FONTETESTO", "Colore", ColoreFonte);
    ok &= ini.ScriviIntero("MARGINI", "Superiore", MargSup);
    ok &= ini.ScriviIntero("MARGINI", "Inferiore", MargInf);
    ok &= ini.ScriviIntero("MARGINI", "Destro", MargDx);
    ok &= ini.ScriviIntero("MARGINI", "Sinistro", MargSx);
    ok &= ini.ScriviBooleano("GRIGLIA", "Verticale", GrigliaVerticale);
    ok &= ini.ScriviBooleano("GRIGLIA", "Orizzontale", GrigliaOrizzontale);
    ok &= ini.ScriviBooleano("GRIGLIA", "LineeEsterne", LineeEsterne);
    ok &= ini.ScriviTesto("GRIGLIA", "Distanza", DistGriglia.trimmed());
    ok &= ini.ScriviBooleano("INTESTAZIONE", "Abilita", StampaIntestazione);
    ok &= ini.ScriviIntero("INTESTAZIONE", "Allineamento", AllineamentoInt);
    // Lines left over from a longer header would be read again by nobody: drop them.
    const QStringList chiavi = ini.LeggiChiavi("INTESTAZIONE");
    for (const QString& chiave : chiavi)
        if (chiave.startsWith(QStringLiteral("Riga"), Qt::CaseInsensitive))
            ok &= ini.EliminaChiave("INTESTAZIONE", chiave);
    ok &= ini.ScriviIntero("INTESTAZIONE", "NumRighe", int(RigheIntestazione.size()));
    for (qsizetype i = 0; i < RigheIntestazione.size(); ++i)
        ok &=
            ini.ScriviTesto("INTESTAZIONE", QStringLiteral("Riga%1").arg(i), RigheIntestazione[i]);
    ok &= ini.ScriviIntero("INTESTAZIONE", "PrimaOTutte", PrimaOTutte);
    ok &= ScriviFonte(ini, "INTESTAZIONE", FonteIntestazione);
    ok &= ini.ScriviBooleano("BMP", "Abilita", InserireBmp);
    ok &= ini.ScriviTesto("BMP", "NomeFile", NomeFileBmp.trimmed());
    ok &= ini.ScriviIntero("BMP", "Posizione", PosizioneBmp);
    ok &= ini.ScriviTesto("BMP", "Larghezza", LarghezzaBmp);
    ok &= ini.ScriviTesto("BMP", "Altezza", AltezzaBmp);
    ok &= ini.ScriviIntero("CORNICE", "Tipo", Cornice);
    ok &= ini.ScriviBooleano("CORNICE", "Arrotondata", CorniceArrotondata);
    ok &= ini.ScriviBooleano("CORNICE", "Ombra", OmbraCornice);
    ok &= ini.ScriviBooleano("DATA/ORA", "Abilita", InserireDataOra);
    ok &= ini.ScriviTesto("DATA/ORA", "Formato", FormatoDataOra.trimmed());
    ok &= ini.ScriviIntero("DATA/ORA", "Posizione", PosizioneDataOra);
    ok &= ini.ScriviIntero("DATA/ORA", "Dimensione", DimDataOra);
    ok &= ini.ScriviBooleano("PIEDIPAGINA", "Abilita", StampaPieDiPagina);
    ok &= ini.ScriviTesto("PIEDIPAGINA", "Testo", TestoPieDiPagina);
    ok &= ScriviFonte(ini, "PIEDIPAGINA", FontePieDiPagina);
    ok &= ini.ScriviIntero("PIEDIPAGINA", "Allineamento", AllineamentoPie);
    ok &= ini.ScriviBooleano("NUMEROPAGINA", "Abilita", InserirePagina);
    ok &= ini.ScriviTesto("NUMEROPAGINA", "Formato", FormatoPagina);
    ok &= ini.ScriviIntero("NUMEROPAGINA", "Posizione", PosizionePagina);
    ok &= ini.ScriviIntero("NUMEROPAGINA", "Inizio", InizioPagina);
    ok &= ini.ScriviIntero("SEPARATORE", "Tipo", Separatore);
    ok &= ini.ScriviIntero("TUTTEONOPRIMA", "Tipo", TutteONoPrima);
    if (!pdf)
        ok &= ScriviEsportazione(fileIni);
    return ok;
}

bool ImpostazioniStampaTesto::ScriviEsportazione(const QString& fileIni) const {
    FileIni ini(RisolviPercorso(fileIni));
    return ini.ScriviTesto("PRINTFILE", "Separator", SeparatoreFile) &&
           ini.ScriviTesto("PRINTFILE", "CarDec", CarDec) &&
           ini.ScriviTesto("PRINTFILE", "LastFile", UltimoFile) &&
           ini.ScriviBooleano("PRINTFILE", "ExpTitle", EsportaTitoli) &&
           ini.ScriviBooleano("PRINTFILE", "ExpGenText", EsportaTesti);
}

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

double ImpostazioniStampaTesto::DistanzaRighe() const {
    bool ok = false;
    const double distanza = DistGriglia.trimmed().toDouble(&ok);
    return ok ? distanza : -1;
}

QColor ColoreDaTesto(const QString& testo) {
    const QString nome = testo.trimmed();
    for (const ColoreNominato& colore : ColoriNominati) {
        const QString italiano = QString::fromLatin1(colore.Nome);
        if (nome.compare(italiano, Qt::CaseInsensitive) == 0 ||
            nome.compare(Traduci(italiano), Qt::CaseInsensitive) == 0)
            return QColor(colore.Valore);
    }
    bool ok = false;
    const uint valore = QString(nome).remove(u'$').toUInt(&ok, 16);
    return ok ? ColoreDaWindows(int(valore & 0xFFFFFF)) : QColor(Qt::black);
}

QString TestoDaColore(const QColor& colore) {
    for (const ColoreNominato& nominato : ColoriNominati)
        if (colore.rgb() == nominato.Valore)
            return Traduci(QString::fromLatin1(nominato.Nome));
    return QStringLiteral("%1").arg(uint(ColoreWindows(colore)), 8, 16, QLatin1Char('0')).toUpper();
}

QString TestoStileFonte(const QFont& fonte) {
    QStringList parole;
    const std::array<bool, 4> stili{fonte.bold(), fonte.italic(), fonte.underline(),
                                    fonte.strikeOut()};
    for (size_t i = 0; i < stili.size(); ++i)
        if (stili[i])
            parole.append(Traduci(QString::fromLatin1(ParoleStile[i])));
    return parole.isEmpty() ? Traduci("Normale") : parole.join(u'+');
}

void ApplicaStileFonte(QFont& fonte, const QString& testo) {
    fonte.setBold(ContieneParola(testo, ParoleStile[0]));
    fonte.setItalic(ContieneParola(testo, ParoleStile[1]));
    fonte.setUnderline(ContieneParola(testo, ParoleStile[2]));
    fonte.setStrikeOut(ContieneParola(testo, ParoleStile[3]));
}

QColor ColoreDaWindows(int valore) {
    return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF);
}

int ColoreWindows(const QColor& colore) {
    return colore.red() | (colore.green() << 8) | (colore.blue() << 16);
}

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
        const qsizetype posizione = testo.indexOf(QLatin1StringView(chiave));
        if (posizione >= 0)
            testo.replace(posizione, 2, valore);
    }
    return testo;
}

QString FormattaNumeroPagina(const QString& formato, int numero) {
    return QString(formato).replace(QStringLiteral("%p"), QString::number(numero));
}

void ImpostaOrologioStampa(std::function<QDateTime()> orologio) {
    Orologio() = std::move(orologio);
}

QDateTime OraStampa() {
    return Orologio() ? Orologio()() : QDateTime::currentDateTime();
}
