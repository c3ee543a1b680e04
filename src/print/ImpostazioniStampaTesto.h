#pragma once
// The settings of the text report print dialog, as STAMPA.INI in the program folder keeps
// them: printer and page, base font, margins, grid, header (lines, picture, frame, date),
// footer (text, page number, separator) and the file export. The dialog shows them in its
// controls; the page layout and the export read them from here.
#include "platform/ImpostazioniIni.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

// The font of the header or footer text: name, size in points, styles and colour.
struct FonteRapporto {
    QString Nome = QStringLiteral("Courier New");
    int Dimensione = 10;
    bool Grassetto = false, Corsivo = false, Sottolineato = false, Barrato = false;
    int Colore = 0; // Windows colour value 0x00BBGGRR

    QFont Fonte() const;
    QColor ColoreQt() const;
    void DaFonte(const QFont& fonte, const QColor& colore);
    // The style words, each followed by "+" ("Grassetto+Corsivo+"), as STAMPA.INI keeps them.
    QString TestoStile() const;
    void LeggiStile(const QString& testo);
};

// [BMP] NomeFile: the picture of the header, which a job's settings may set on their own.
extern const Impostazione<QString> ImmagineIntestazione;

struct ImpostazioniStampaTesto {
    // [STAMPANTE] outside PDF mode, [STAMPA] in PDF mode.
    QString Stampante;
    bool ApriPdf = true;
    QString CartellaPdf;
    // [PRINTER]: 1 portrait, 0 landscape.
    int Orientamento = 1;
    // [FONTETESTO]: the base font as the dialog's four labels show it.
    QString NomeFonte = QStringLiteral("Courier New");
    QString DimensioneFonte = QStringLiteral("10");
    QString StileFonte;  // translated "Normale" by default
    QString ColoreFonte; // translated "Nero" by default
    // [MARGINI], mm.
    int MargSup = 20, MargInf = 20, MargDx = 20, MargSx = 20;
    // [GRIGLIA]
    bool GrigliaVerticale = false, GrigliaOrizzontale = false, LineeEsterne = false;
    QString DistGriglia = QStringLiteral("-1");
    // [INTESTAZIONE]
    bool StampaIntestazione = true;
    int AllineamentoInt = 0; // 0 left, 1 centred, 2 right
    QStringList RigheIntestazione;
    int PrimaOTutte = 0; // 0 first page only, 1 every page
    FonteRapporto FonteIntestazione;
    // [BMP]
    bool InserireBmp = false;
    QString NomeFileBmp;
    int PosizioneBmp = 0; // 0 above, 1 left, 2 right
    QString LarghezzaBmp = QStringLiteral("10"), AltezzaBmp = QStringLiteral("10");
    // [CORNICE]
    int Cornice = 0; // 0 none, 1 single, 2 double
    bool CorniceArrotondata = false, OmbraCornice = false;
    // [DATA/ORA]
    bool InserireDataOra = true;
    QString FormatoDataOra;
    int PosizioneDataOra = 2; // 0 left, 1 centre, 2 right
    int DimDataOra = 10;
    // [PIEDIPAGINA]
    bool StampaPieDiPagina = true;
    QString TestoPieDiPagina;
    FonteRapporto FontePieDiPagina;
    int AllineamentoPie = 0;
    // [NUMEROPAGINA]
    bool InserirePagina = false;
    QString FormatoPagina;
    int PosizionePagina = 0;
    int InizioPagina = 1;
    // [SEPARATORE] 0 none, 1 single, 2 double; [TUTTEONOPRIMA] 0 every page, 1 from page 2.
    int Separatore = 0;
    int TutteONoPrima = 0;
    // [PRINTFILE], outside PDF mode only.
    QString SeparatoreFile = QStringLiteral(";");
    QString CarDec = QStringLiteral(",");
    QString UltimoFile;
    bool EsportaTitoli = true, EsportaTesti = true;

    ImpostazioniStampaTesto();

    // Reads STAMPA.INI (missing file or keys give the defaults above).
    void Leggi(const QString& fileIni, bool pdf);
    // Writes every key; false when the file cannot be written.
    bool Scrivi(const QString& fileIni, bool pdf) const;
    // Only the export keys, written after a file export.
    bool ScriviEsportazione(const QString& fileIni) const;
    // Only the export keys, which a read in PDF mode leaves out.
    void LeggiEsportazione(const QString& fileIni);

    QFont FonteBase() const;
    QColor ColoreBase() const;
    // The row distance in mm: negative (also for a text that is not a number) = by font.
    double DistanzaRighe() const;
};

// The base font's colour text: one of the eight names (or its translation), otherwise a
// Windows colour value in hexadecimal; anything else is black.
QColor ColoreDaTesto(const QString& testo);
// The name of one of the eight colours, or the Windows value as 8 hexadecimal digits.
QString TestoDaColore(const QColor& colore);
// The base font's style text: the translated words joined by "+", or "Normale".
QString TestoStileFonte(const QFont& fonte);
// Applies the style words found in the text (or their translations) to the font.
void ApplicaStileFonte(QFont& fonte, const QString& testo);
// Windows colour values (red in the low byte).
QColor ColoreDaWindows(int valore);
int ColoreWindows(const QColor& colore);

// The date line: each placeholder replaced at its first occurrence.
QString FormattaDataOra(const QString& formato, const QDateTime& momento);
// The page number line: "%p" replaced by the number.
QString FormattaNumeroPagina(const QString& formato, int numero);

// The clock read by every page header; tests fix it. An empty function restores the
// system clock.
void ImpostaOrologioStampa(std::function<QDateTime()> orologio);
QDateTime OraStampa();
