// Every report that goes to paper, printed by the offscreen system's printer to a PDF with
// values made to be wide (seven integer digits, negative, triangle and point numbers above
// 99,999, model names as long as a job holds them) and read back by poppler: each number of
// the report's text file stands whole, with its sign, on the painted page, in its row's line
// (a free text may go on over the next lines); no word lies outside the margins or runs into
// another; and the pages clip nothing, so that nothing painted is cut.
#include "cad/raster/CADImmagineCalibra.h"
#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "print/EsportaTesto.h"
#include "print/FormatoRapportoTesto.h"
#include "print/StampaTesto.h"
#include "print/TFinEditor.h"
#include "print/TFinStampaTesto.h"
#include "shell/VELCommand.h"
#include "support/Dialoghi.h"
#include "support/ProgrammiEsterni.h"
#include "survey/cogo/VELCalibrazioneNPunti.h"
#include "survey/dtm/VELInputGriglia.h"
#include "survey/jobs/BrowseDB.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/jobs/VELInfoLavoro.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELStampaContDisc.h"
#include "survey/points/VELStampaPunti.h"
#include "survey/points/VELStampaTriangoli.h"
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"
#include "survey/sections/computations/VELSezioniArea.h"
#include "survey/sections/forms/TFinGruppoSezCalcAreaVolume.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"
#include "survey/sections/group/VELGruppoSezStampa.h"
#include "survey/sections/store/VELSezioniStampa.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELRelazioniVolumi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
// qpdf's headers without the PointerHolder of its older versions, as the print layer has them.
#define POINTERHOLDER_TRANSITION 0
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cmath>
#include <functional>
#include <map>

namespace {

// The longest names a job keeps for its models.
const QString Modello1 = "TERRENO NATURALE DEL RILIEVO A";
const QString Modello2 = "PROGETTO DI SCAVO DELLA STRADA";

// What one report gives: the lines handed to the printer and the lines of its text file (its
// own, or the print dialog's export of the same lines); a text file printed by the editor
// stands as it is.
struct Rapporto {
    QStringList Carta;
    QStringList File;
    bool FileDiTesto = false;
};

// The words of a line that are numbers ("-1295508.420", "16097"), once the punctuation
// around them is set aside; a word where digits run into other characters ("1843.457-1676.267",
// "843.457:") is kept marked, so that it equals no number. Other words are left out.
QStringList Numeri(const QString& riga, bool conAltri) {
    static const QRegularExpression numero(R"(^[-+]?\d+(\.\d+)?$)");
    static const QRegularExpression cifra(R"(\d)");
    QStringList numeri;
    for (QString parola : riga.split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts)) {
        while (!parola.isEmpty() && QStringLiteral("([{").contains(parola.front()))
            parola.remove(0, 1);
        while (!parola.isEmpty() && QStringLiteral(":;,)]}%").contains(parola.back()))
            parola.chop(1);
        if (numero.match(parola).hasMatch())
            numeri << parola;
        else if (conAltri && parola.contains(cifra))
            numeri << u'#' + parola;
    }
    return numeri;
}

// The page's number stands for the file's: the same value to the decimals the page shows.
bool Uguale(const QString& pagina, const QString& file) {
    if (pagina.startsWith(u'#'))
        return false;
    const qsizetype punto = pagina.indexOf(u'.');
    const int decimali = punto < 0 ? 0 : int(pagina.size() - punto - 1);
    const double a = pagina.toDouble(), b = file.toDouble();
    return (a < 0) == (b < 0) && std::abs(a - b) <= 0.5 * std::pow(10.0, -decimali) + 1e-9;
}

// The lines of the file whose numbers the page does not show whole, in order and in one line
// (or in a line and the lines that follow it, for a text that goes on or a table's row that
// runs over several lines, one of which may hold no number).
QStringList NumeriMancanti(const QStringList& file, const QStringList& pagina) {
    QList<QStringList> righePagina;
    for (const QString& riga : pagina)
        righePagina << Numeri(riga, true);
    QStringList mancanti;
    qsizetype cursore = 0;
    for (const QString& riga : file) {
        const QStringList cercati = Numeri(riga, false);
        if (cercati.isEmpty())
            continue;
        qsizetype trovata = -1;
        for (qsizetype inizio = cursore; inizio < righePagina.size() && trovata < 0; ++inizio) {
            // The first line holds the first number; each line after it carries on.
            qsizetype k = 0;
            for (qsizetype p = inizio; p < righePagina.size(); ++p) {
                const qsizetype prima = k;
                for (const QString& n : righePagina[p])
                    if (k < cercati.size() && Uguale(n, cercati[k]))
                        ++k;
                if (k == cercati.size())
                    trovata = p;
                const bool senzaNumeri = std::ranges::all_of(
                    righePagina[p], [](const QString& n) { return n.startsWith(u'#'); });
                if (k == cercati.size() || (k == prima && (p == inizio || !senzaNumeri)))
                    break;
            }
        }
        if (trovata < 0)
            mancanti << riga;
        else
            cursore = trovata + 1;
    }
    return mancanti;
}

// The words of one page whose box leaves the printable area (the page inside the margins),
// and those that run into another word of their line.
QStringList ParoleFuoriOSovrapposte(const QString& pagina, const ImpostazioniStampaTesto& imp) {
    static const QRegularExpression misure(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    static const QRegularExpression parola(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
    const QRegularExpressionMatch m = misure.match(pagina);
    const double mm = 72 / 25.4, tolleranza = 0.3;
    const double sinistra = imp.MargSx * mm, destra = m.captured(1).toDouble() - imp.MargDx * mm;
    const double alto = imp.MargSup * mm, basso = m.captured(2).toDouble() - imp.MargInf * mm;
    struct Casella {
        QString Testo;
        double X0, Y0, X1, Y1;
    };
    QList<Casella> caselle;
    for (const QRegularExpressionMatch& w : parola.globalMatch(pagina))
        caselle.append({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                        w.captured(3).toDouble(), w.captured(4).toDouble()});
    QStringList sbagliate;
    for (qsizetype i = 0; i < caselle.size(); ++i) {
        const Casella& a = caselle[i];
        if (a.X0 < sinistra - tolleranza || a.X1 > destra + tolleranza ||
            a.Y0 < alto - tolleranza || a.Y1 > basso + tolleranza)
            sbagliate << a.Testo;
        for (qsizetype j = i + 1; j < caselle.size(); ++j) {
            const Casella& b = caselle[j];
            if (std::abs(a.Y1 - b.Y1) < 0.5 &&
                std::min(a.X1, b.X1) - std::max(a.X0, b.X0) > tolleranza)
                sbagliate << a.Testo + " | " + b.Testo;
        }
    }
    return sbagliate;
}

// How many pages of the PDF clip what they paint (a clipping path in their content).
int PagineRitagliate(const QString& file) {
    QPDF pdf;
    pdf.processFile(file.toLocal8Bit().constData());
    static const QRegularExpression ritaglio(R"((^|\s)W\*?\s+n(\s|$))");
    int ritagliate = 0;
    for (QPDFPageObjectHelper& pagina : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Pl_Buffer contenuto("contenuto");
        pagina.pipeContents(&contenuto);
        const std::shared_ptr<Buffer> byte = contenuto.getBufferSharedPointer();
        const QString testo = QString::fromLatin1(reinterpret_cast<const char*>(byte->getBuffer()),
                                                  qsizetype(byte->getSize()));
        ritagliate += testo.contains(ritaglio) ? 1 : 0;
    }
    return ritagliate;
}

// A prism of the volume report: surfaces `z1` and `z2` at its three vertices, its area and
// volumes as given (pieces when `pezzi`).
ITri Prisma(int falda, double z1, double z2, double area, double riporto, double sterro,
            bool pezzi) {
    ITri t;
    t.Falda = falda;
    t.XA = 1234567.891, t.YA = -2345678.912, t.XB = t.XA + 10, t.YB = t.YA, t.XC = t.XA,
    t.YC = t.YA + 10;
    t.ZA = t.ZB = t.ZC = z1;
    t.ZR1 = t.ZR2 = t.ZR3 = z2;
    if (pezzi) {
        t.AREA1 = area / 2, t.AREA2 = area / 4, t.AREA3 = area / 4;
        t.RIPORTO1 = riporto, t.STERRO2 = sterro, t.STERRO3 = sterro / 3;
    } else {
        t.AREA = area, t.RIPORTO = riporto, t.STERRO = sterro;
    }
    return t;
}

class RapportiSuCarta : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        // The program's dialogs, as the main window installs them.
        RegistraComandiRilievo();
        IscriviLavoroInArchivio();
        Modelli(2);
        ASSERT_TRUE(ScriviNomeModello("CAVA", Modello1, "QUOTA1"));
        ASSERT_TRUE(ScriviNomeModello("CAVA", Modello2, "QUOTA2"));
        StatoCAD.PrecisioneCoordinate = 3;
        StatoCAD.IntestazioneProgramma = "ZOV";
        StatoCAD.CartellaTesti = CartellaProgramma + "Testi/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        ImpostaOrologioStampa([] { return QDateTime(QDate(2026, 12, 10), QTime(14, 5, 9)); });
        Punti({{"1234567890", 1234567.891, -2345678.912, {-99999.999, 99999.999}},
               {"123457", -1234567.891, 2345678.912, {12345.678, -12345.678}},
               {"P3", 1234577.891, -2345668.912, {-1234.5, 1234.5}}});
        ITri triangolo = Prisma(0, -99999.999, 0, 0, 0, 0, false);
        triangolo.XA = -1234567.891, triangolo.YA = 2345678.912;
        triangolo.VERTICE_A = "1234567890", triangolo.VERTICE_B = "123457";
        triangolo.VERTICE_C = "P3", triangolo.QUOTA = "QUOTA1";
        TriangoliCompleti({triangolo});
        {
            Tabella t;
            ASSERT_TRUE(t.Apri(File(".vet")));
            ASSERT_TRUE(t.ScriviReale(0, "AREA", 1234567.123456));
            ASSERT_TRUE(t.ScriviReale(0, "AREA_INCL", 2345678.654321));
            ASSERT_TRUE(t.Chiudi());
        }
        ScriviLineeProva(File(".vec"), {{"1234567890", "123457", "C", "QUOTA2"}});
        // Two sections with areas of millions of square metres, cut and fill, 2.5 m apart.
        for (const char* nome : {"CAVA_001", "CAVA_002"})
            ScriviSezione(nome,
                          {{"123456", 1234567.891, -2345678.912, 0, {100.123, 1943.457}},
                           {"123457", 1235568.391, -2345678.912, 1000.5, {100.123, 1843.457}},
                           {"123458", 1236569.391, -2345678.912, 2001.5, {100.5, -1576.267}},
                           {"123459", 1237568.141, -2345678.912, 3000.25, {100.5, -1676.267}}},
                          2);
        RegistroSezioni();
    }
    void TearDown() override {
        ImpostaOrologioStampa({});
        TestConSezioni::TearDown();
    }

    static void RegistroSezioni() {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".veg")));
        for (const char* nome : {"CAVA_001.vez", "CAVA_002.vez"}) {
            const int r = t.Aggiungi();
            ASSERT_TRUE(t.ScriviTesto(r, "SEZIONE", nome));
            ASSERT_TRUE(t.ScriviReale(r, "DISTANZA", 2.5));
            ASSERT_TRUE(t.ScriviTesto(r, "ORIGINE", "**"));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // The lines as the print dialog's "Stampa su file" writes them: cells between tabs, the
    // column titles and the general texts, "." for decimals.
    static QStringList Esportate(const QStringList& carta) {
        OpzioniEsportazione opzioni;
        opzioni.Separatore = "\t";
        opzioni.CarDec = u'.';
        return RigheEsportazione(PreparaRigheRapporto(carta), opzioni);
    }
    static Rapporto ConEsportazione(const QStringList& carta) { return {carta, Esportate(carta)}; }

    static QStringList LeggiFile(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return DaWindows1252(f.readAll()).split(QRegularExpression("\r?\n"));
    }

    // What the job's table gives, open for `leggi`.
    static Rapporto DaTabella(const QString& file,
                              const std::function<Rapporto(const Tabella&)>& leggi) {
        Tabella t;
        EXPECT_TRUE(t.Apri(file)) << file.toStdString();
        Rapporto r = leggi(t);
        t.Abbandona();
        return r;
    }

    // The group's areas (modo 2) or volumes (1) computed with the text file and the paper
    // ticked in the dialog, the work table's viewer closed: what went to the printer and what
    // the text file holds.
    Rapporto GruppoSezioni(int modo) {
        const auto nome = [](const char* oggetto) {
            return [oggetto](QWidget* w) { return w->objectName() == oggetto; };
        };
        QuandoAppareDialogo(nome("FinGruppoSezCalcAreaVolume"), [&](QWidget* w) {
            auto& d = *static_cast<TFinGruppoSezCalcAreaVolume*>(w);
            d.NomeQuota1->setCurrentIndex(d.NomeQuota1->findText(Modello1));
            d.NomeQuota2->setCurrentIndex(d.NomeQuota2->findText(Modello2));
            d.StampaFile->setChecked(true);
            d.StampaCarta->setChecked(true);
            QuandoAppareDialogo(nome("FinBrowse"),
                                [](QWidget* b) { static_cast<TFinBrowse*>(b)->reject(); });
            d.OkButton->click();
        });
        Ui.StampeTesto.clear();
        Ui.Risposte.enqueue(IDYES);
        EXPECT_EQ(CalcolaAreaVolumeGruppoSez(modo), GruppoSezEseguito);
        EXPECT_EQ(Ui.StampeTesto.size(), 1);
        return {Ui.StampeTesto.value(0).Righe, LeggiFile(FileRelazioneGruppoSez(modo))};
    }

    // The area of section 1 by trapezoids, or by a reference elevation.
    static Rapporto AreaSezione(bool quotaRiferimento) {
        EXPECT_EQ(quotaRiferimento
                      ? CalcolaAreaSezioneQuotaRif("CAVA_001", "QUOTA1", "QUOTA2", 0, -500.5)
                      : CalcolaAreaSezioneTrapezi("CAVA_001", "QUOTA1", "QUOTA2", 0),
                  AreaEseguita);
        return DaTabella(FileAreaSezione(), [](const Tabella& area) {
            return Rapporto{RigheStampaArea(area, "CAVA_001", "CAVA", Modello1, Modello2),
                            RigheFileArea(area, "CAVA_001", "CAVA", Modello1, Modello2)};
        });
    }

    // The prism report of two prisms of triangles 123456 and 987654 (the second in pieces),
    // the labels of the two models at their longest.
    static Rapporto RelazioneVolumi(int livello) {
        const std::vector<ITri> prismi{
            Prisma(123456, -99999.999, 1234.567, 1234567.891, 9876543.21, -1295508.42, false),
            Prisma(987654, 12345.678, -54321.987, 7654321.123, 1234567.891, -7654321.987, true)};
        const QString descrizione =
            QString("RILIEVO CELERIMETRICO DEL VERSANTE NORD CON STAZIONE TOTALE ").repeated(3) +
            QString(200 - 3 * 60, u'X');
        const QString etichetta1 = Modello1 + "  " + descrizione + "  " + "10/12/2026";
        const QString etichetta2 = Modello2 + "  " + descrizione + "  " + "11/12/2026";
        const auto righe = [&](int destinazione) {
            return RigheRelazioneVolumi(PezziVolume(prismi, {}), "CAVA", etichetta1, etichetta2,
                                        livello, destinazione, SoloFalda);
        };
        return {righe(SuStampante), righe(SuFileTesto)};
    }

    // One register row with the volumes and areas in the millions, cut negative.
    static Rapporto RegistroVolumi(bool aree) {
        Tabella t;
        EXPECT_TRUE(t.Apri(File(".vep")));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "QUOTA_A", "QUOTA1");
        t.ScriviTesto(r, "QUOTA_B", "QUOTA2");
        const double valori[] = {-1295508.42,     9876543.21,     8581034.79,
                                 -1234567.123456, 7654321.123456, -2345678.12345,
                                 8765432.654321,  -3456789.5,     9999999.999999};
        const char* campi[] = {"STERRO",   "RIPORTO",  "SCARTO",   "A2D_STER", "A2D_RIP",
                               "A3DQ1_ST", "A3DQ1_RI", "A3DQ2_ST", "A3DQ2_RI"};
        for (int i = 0; i < 9; ++i)
            t.ScriviReale(r, campi[i], valori[i]);
        const Rapporto rapporto = ConEsportazione(RigheStampaRegistroVolumi(t, "CAVA", aree));
        t.Abbandona();
        return rapporto;
    }

    // The model-information rows with the areas and barycentres of millions.
    static Rapporto InfoLavoro() {
        AggiornaInfoModelli(nullptr, nullptr);
        Tabella info;
        EXPECT_TRUE(info.Apri(File(".vef")));
        for (int r = 0; r < info.ContaRecord(); ++r) {
            info.ScriviReale(r, "A_PIANA", 1234567.123456);
            info.ScriviReale(r, "A_INCL", -7654321.654321);
            info.ScriviReale(r, "BAR_X", -1234567.891);
            info.ScriviReale(r, "BAR_Y", 2345678.912);
        }
        const Rapporto rapporto{RigheRapportoInfo(info), RigheFileInfo(info, false)};
        info.Abbandona();
        return rapporto;
    }

    static Rapporto Griglia() {
        Tabella griglia;
        const DefinizioneGriglia d{12.5, -10, 1234567.891, 1234567.891, -2345678.912};
        EXPECT_TRUE(ScriviDefinizioneGriglia("CAVA", d));
        EXPECT_EQ(RidefinisciTabellaGriglia(griglia, "CAVA", 2, 9), 0);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 9; ++c)
                griglia.ScriviReale(r, c, (r ? -1 : 1) * (98765.432 - c));
        EXPECT_TRUE(griglia.Salva());
        QStringList carta;
        for (auto stampa : {RigheStampaLetture, RigheStampaGrigliaQuote, RigheStampaQuoteMedie,
                            RigheStampaPendenzeMedie})
            carta << stampa(griglia, "CAVA", d);
        griglia.Abbandona();
        return {carta, carta};
    }

    static Rapporto Calibrazione() {
        std::vector<QStringList> righe;
        for (const char* nome : {"123456", "1234567890"})
            righe.push_back({nome, "-2345678.912", "1234567.891", "2345678.912", "-1234567.891",
                             "1", "2345678.913", "-1234567.892", "-0.0015"});
        RisultatoCalibrazione risultato;
        risultato.ScalaPotenziale = 1.000001, risultato.ScalaApplicata = 1;
        risultato.RotazioneGon = 399.9999, risultato.TN = -4691357.824;
        risultato.TE = 2469135.782;
        return ConEsportazione(RapportoCalibrazione(righe, "RILIEVO_DEL_VERSANTE.DXF", &risultato));
    }

    static Rapporto DatiSezione() {
        const QList<CampoStampaSezione> tutti =
            CampiStampaSezione({"QUOTA1", "QUOTA2"}, {Modello1, Modello2}, 3, 3);
        return DaTabella(FileSezione("CAVA_001"), [&](const Tabella& sezione) {
            const QList<CampoStampaSezione> campi = CampiFormatoSezione(2, tutti, {});
            return Rapporto{RigheStampaDatiSezione(sezione, "CAVA_001", campi, 3),
                            RigheFileDatiSezione(sezione, "CAVA_001", campi, 3)};
        });
    }

    static Rapporto DatiGruppo() {
        return DaTabella(File(".veg"), [](const Tabella& registro) {
            const QStringList campi = CampiFormatoGruppoSez(2);
            return Rapporto{RigheStampaDatiGruppoSez(registro, "CAVA", campi, 3, 3),
                            RigheFileDatiGruppoSez(registro, "CAVA", campi, 3)};
        });
    }

    static Rapporto Archivio(const char* estensione,
                             const std::function<bool(const Tabella&, QStringList&, QString&)>& c) {
        return DaTabella(File(estensione), [&](const Tabella& t) {
            QStringList carta;
            QString errore;
            EXPECT_TRUE(c(t, carta, errore)) << errore.toStdString();
            return ConEsportazione(carta);
        });
    }

    // The report printed as the print dialog prints it, every column ticked in its column
    // editor: A4 portrait, STAMPA.INI's defaults, the system's printer writing a PDF; false
    // with the reason when it fails.
    bool Stampa(const Rapporto& r, const QString& pdf) {
        QStringList righe = PreparaRigheRapporto(r.Carta);
        for (int k = 0; k < NumeroColonneRapporto(righe); ++k)
            ImpostaStampaColonna(righe, k, true);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        stampante.setPageSize(QPageSize(QPageSize::A4));
        stampante.setPageOrientation(QPageLayout::Portrait);
        stampante.setFullPage(true);
        QString errore;
        const bool stampato =
            r.FileDiTesto
                ? StampaTestoSuDispositivo(stampante, r.Carta, Impostazioni.FonteBase(),
                                           QMarginsF(Impostazioni.MargSx, Impostazioni.MargSup,
                                                     Impostazioni.MargDx, Impostazioni.MargInf),
                                           errore)
                : StampaRapportoSuDispositivo(stampante, righe, Impostazioni, QString(), errore);
        EXPECT_TRUE(stampato) << errore.toStdString();
        return stampato;
    }

    ImpostazioniStampaTesto Impostazioni;
};

TEST_F(RapportiSuCarta, OgniNumeroInteroSullaPaginaStampata) {
    const struct {
        const char* Menu;
        std::function<Rapporto()> Crea;
    } rapporti[] = {
        {"GRUPPO SEZIONI > CALCOLA AREE... > Stampa su carta", [&] { return GruppoSezioni(2); }},
        {"GRUPPO SEZIONI > CALCOLA VOLUMI... > Stampa su carta", [&] { return GruppoSezioni(1); }},
        {"VOLUMI > CALCOLA VOLUMI TRA PIANI... > Relazione minima su stampante",
         [] { return RelazioneVolumi(RelazioneMinima); }},
        {"VOLUMI > CALCOLA VOLUMI TRA PIANI... > Relazione normale su stampante",
         [] { return RelazioneVolumi(RelazioneNormale); }},
        {"VOLUMI > CALCOLA VOLUMI TRA PIANI... > Relazione estesa su stampante",
         [] { return RelazioneVolumi(RelazioneEstesa); }},
        {"VOLUMI > CALCOLA VOLUMI TRA PIANI... > Stampa volumi",
         [] { return RegistroVolumi(false); }},
        {"VOLUMI > CALCOLA VOLUMI TRA PIANI... > Stampa aree", [] { return RegistroVolumi(true); }},
        {"SEZIONI > CALCOLA AREA PER TRAPEZI... > Stampa su carta",
         [] { return AreaSezione(false); }},
        {"SEZIONI > CALCOLA AREA PER QUOTA DI RIFERIMENTO... > Stampa su carta",
         [] { return AreaSezione(true); }},
        {"SEZIONI > STAMPA DATI SEZIONE > PUNTO, D. PROG., D. PARZ., QUOTE... su stampante",
         [] { return DatiSezione(); }},
        {"SEZIONI > STAMPA LISTA SEZIONI ESISTENTI > ORDINATA PER NOME...",
         [] { return ConEsportazione(RigheListaSezioni(true, 1)); }},
        {"GRUPPO SEZIONI > STAMPE > PUNTO, D. PROG., D. PARZ., QUOTE... su stampante",
         [] { return DatiGruppo(); }},
        {"GRUPPO SEZIONI > STAMPE > LISTA SEZIONI DEL GRUPPO...",
         [] {
             return DaTabella(File(".veg"), [](const Tabella& registro) {
                 return ConEsportazione(RigheListaGruppoSez(registro, "CAVA"));
             });
         }},
        {"PIANO QUOTATO > STAMPA ARCHIVIO PUNTI > STAMPA TUTTI GLI STRATI/MODELLI...",
         [] {
             return Archivio(".vew", [](const Tabella& t, QStringList& righe, QString& errore) {
                 return RigheStampaPunti(t, "CAVA", {"QUOTA1", "QUOTA2"}, true, true, righe,
                                         errore);
             });
         }},
        {"DTM > STAMPA DATI COMPLETA TRIANGOLI...",
         [] {
             return Archivio(".vet", [](const Tabella& t, QStringList& righe, QString& errore) {
                 return RigheStampaTriangoli(t, "CAVA", {"QUOTA1"}, {false, false, true}, righe,
                                             errore);
             });
         }},
        {"DTM > STAMPA CONTORNI-DISCONTINUITA'...",
         [] {
             return Archivio(".vec", [](const Tabella& t, QStringList& righe, QString& errore) {
                 return RigheStampaContDisc(t, "CAVA", {"QUOTA2"}, false, true, righe, errore);
             });
         }},
        {"LAVORI > informazioni del lavoro > su stampante", [] { return InfoLavoro(); }},
        {"archivio aperto nel visualizzatore di tabelle > Stampa",
         [] {
             return DaTabella(File(".vew"), [](const Tabella& t) {
                 QList<ColonnaBrowse> colonne;
                 for (int c = 0; c < 5; ++c)
                     colonne << ColonnaBrowse{c, t.Struttura()[c].Nome, 80};
                 return ConEsportazione(RigheStampaBrowse(t, colonne, {}, "Stampa file CAVA.vew"));
             });
         }},
        {"LAVORI > INPUT A GRIGLIA... > le quattro stampe", [] { return Griglia(); }},
        {"calibrazione con N punti > Stampa dati", [] { return Calibrazione(); }},
        {"finestra di testo > Stampa... (un rapporto di testo)",
         [] {
             Rapporto r = RelazioneVolumi(RelazioneNormale);
             return Rapporto{r.File, r.File};
         }},
        {"norBA EDITOR > File > Stampa... (il file di testo della relazione estesa)",
         [] {
             Rapporto r = RelazioneVolumi(RelazioneEstesa);
             return Rapporto{r.File, r.File, true};
         }},
    };
    for (const auto& caso : rapporti) {
        SCOPED_TRACE(caso.Menu);
        const Rapporto rapporto = caso.Crea();
        ASSERT_FALSE(rapporto.Carta.isEmpty());
        const QString pdf = CartellaProgramma + "rapporto.pdf";
        ASSERT_TRUE(Stampa(rapporto, pdf));
        const QStringList pagina = TestoPdf(pdf).remove(u'\f').split(u'\n');
        EXPECT_EQ(NumeriMancanti(rapporto.File, pagina), QStringList())
            << pagina.join(u'\n').toStdString();
        for (const QString& p : EseguiEsterno("pdftotext", {"-bbox", pdf, "-"}).split("</page>"))
            EXPECT_EQ(ParoleFuoriOSovrapposte(p, Impostazioni), QStringList());
        EXPECT_EQ(PagineRitagliate(pdf), 0);
    }
}

// The height of the lowest word poppler finds on the PDF's pages (pdftotext's word boxes), in
// points: the smallest font painted, in proportion.
double AltezzaMinimaParole(const QString& pdf) {
    static const QRegularExpression parola(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re");
    double minima = 1e9;
    for (const QRegularExpressionMatch& w :
         parola.globalMatch(EseguiEsterno("pdftotext", {"-bbox", pdf, "-"})))
        minima = std::min(minima, w.captured(2).toDouble() - w.captured(1).toDouble());
    return minima;
}

// "Relazione estesa" of a job of seven-digit volumes printed to a PDF on A4 through the print
// dialog, as the user does it: the dialog turns the page to landscape and says why, and the
// page shows every number whole at no less than 7 points. Turned back to portrait by the user,
// each row runs over more lines at 7 points, as the dialog says, every number whole still.
// The landscape the dialog proposed is no choice of the user's: STAMPA.INI keeps portrait.
TEST_F(RapportiSuCarta, RelazioneEstesaLeggibileSuA4) {
    const Rapporto relazione = RelazioneVolumi(RelazioneEstesa);
    // A word of the report's font at 10 points, for the proportion.
    const QString campione = CartellaProgramma + "campione.pdf";
    {
        QPdfWriter scrittore(campione);
        QString errore;
        ASSERT_TRUE(StampaRapportoSuDispositivo(scrittore, {"1234567.891"}, Impostazioni, QString(),
                                                errore));
    }
    const double dieciPunti = AltezzaMinimaParole(campione);
    ASSERT_GT(dieciPunti, 5);
    for (const bool verticale : {false, true}) {
        SCOPED_TRACE(verticale ? "verticale" : "orizzontale proposta");
        RichiestaStampaTesto richiesta;
        richiesta.Righe = PreparaRigheRapporto(relazione.Carta);
        richiesta.Pdf = true;
        richiesta.FilePdf = "CAVA_CalcoloVolumi";
        TFinStampaTesto dialogo(richiesta);
        dialogo.show();
        EXPECT_TRUE(dialogo.OrOrizzontale->isChecked());
        EXPECT_TRUE(dialogo.LbAdattamento->text().startsWith(
            "Il rapporto è più largo della pagina verticale: è proposta la pagina orizzontale"))
            << dialogo.LbAdattamento->text().toStdString();
        if (verticale) {
            dialogo.OrVerticale->click();
            EXPECT_TRUE(dialogo.LbAdattamento->text().startsWith(
                "Ogni riga della tabella, più larga della pagina, continua su "))
                << dialogo.LbAdattamento->text().toStdString();
            EXPECT_TRUE(dialogo.LbAdattamento->text().endsWith("(carattere di 7.0 pt)."));
        }
        const QString pdf = CartellaProgramma + (verticale ? "verticale.pdf" : "orizzontale.pdf");
        dialogo.CBFilePDF->setEditText(pdf);
        dialogo.StampaButton->click();
        const QRegularExpressionMatch foglio =
            QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))")
                .match(EseguiEsterno("pdfinfo", {pdf}));
        ASSERT_TRUE(foglio.hasMatch());
        EXPECT_EQ(foglio.captured(1).toDouble() < foglio.captured(2).toDouble(), verticale);
        const QStringList pagina = TestoPdf(pdf).remove(u'\f').split(u'\n');
        EXPECT_EQ(NumeriMancanti(relazione.File, pagina), QStringList())
            << pagina.join(u'\n').toStdString();
        // No smaller than the size the dialog states: the device's whole pixels round it up.
        EXPECT_GE(10 * AltezzaMinimaParole(pdf) / dieciPunti, CarattereMinimoRapporto);
        for (const QString& p : EseguiEsterno("pdftotext", {"-bbox", pdf, "-"}).split("</page>"))
            EXPECT_EQ(ParoleFuoriOSovrapposte(p, Impostazioni), QStringList());
        EXPECT_EQ(FileIni(FileImpostazioniStampa()).LeggiIntero("PRINTER", "Orient", -1), 1);
    }
}

// The volume report's text file opened in the text viewer and printed from its File > Stampa
// to a PDF on A4 portrait, as the user does it: its lines, far wider than the page, are
// painted at no less than 7 points, a line set in columns going on over the next lines, and
// every number of the file stands whole on the page. Against a word of the viewer's font
// painted at 9 points (150 pixels of the printer: no rounding).
TEST_F(RapportiSuCarta, IlVisoreStampaLaRelazioneAlmenoA7Punti) {
    const Rapporto relazione = RelazioneVolumi(RelazioneEstesa);
    const QString file = CartellaProgramma + "CAVA_CalcoloVolumi.txt";
    {
        QFile testo(file);
        ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
        testo.write(AWindows1252(relazione.File.join("\r\n")));
    }
    TFinEditor visore;
    ASSERT_TRUE(visore.CaricaFile(file, false));
    const auto stampa = [&](const QString& pdf, const std::function<bool(QPrinter&)>& cosa) {
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        stampante.setPageSize(QPageSize(QPageSize::A4));
        stampante.setPageOrientation(QPageLayout::Portrait);
        return cosa(stampante);
    };
    const QString campione = CartellaProgramma + "campione9.pdf";
    ASSERT_TRUE(stampa(campione, [&](QPrinter& stampante) {
        QFont nove = visore.findChild<QTextEdit*>("LineeTesto")->document()->defaultFont();
        nove.setPointSizeF(9);
        stampante.setFullPage(true);
        QString errore;
        return StampaTestoSuDispositivo(stampante, {"1234567.891"}, nove, QMarginsF(20, 20, 20, 20),
                                        errore);
    }));
    const double novePunti = AltezzaMinimaParole(campione);
    ASSERT_GT(novePunti, 4);
    const QString pdf = CartellaProgramma + "visore.pdf";
    ASSERT_TRUE(
        stampa(pdf, [&](QPrinter& stampante) { return visore.StampaDocumento(stampante); }));
    EXPECT_GE(9 * AltezzaMinimaParole(pdf) / novePunti, CarattereMinimoRapporto);
    const QStringList pagina = TestoPdf(pdf).remove(u'\f').split(u'\n');
    EXPECT_EQ(NumeriMancanti(relazione.File, pagina), QStringList())
        << pagina.join(u'\n').toStdString();
    ImpostazioniStampaTesto margini;
    margini.MargSx = margini.MargDx = margini.MargSup = margini.MargInf = 20;
    for (const QString& p : EseguiEsterno("pdftotext", {"-bbox", pdf, "-"}).split("</page>"))
        EXPECT_EQ(ParoleFuoriOSovrapposte(p, margini), QStringList());
    EXPECT_EQ(PagineRitagliate(pdf), 0);
}

// A triangle standing upright, its vertices A and B one above the other, has no height on AB:
// its height cells are empty. The listing with every column ticked still prints, each value of
// that row under its own caption, right-aligned where the same column's values of the other
// rows are.
TEST_F(RapportiSuCarta, CelleNumericheVuoteAlloroPosto) {
    ITri pieno = Prisma(0, 1, 0, 0, 0, 0, false);
    pieno.VERTICE_A = "1234567890", pieno.VERTICE_B = "123457", pieno.VERTICE_C = "P3";
    pieno.QUOTA = "QUOTA1";
    ITri verticale = pieno;
    verticale.XB = verticale.XA, verticale.YB = verticale.YA, verticale.ZB = 12.5;
    TriangoliCompleti({pieno, verticale});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        const double aree[2][2] = {{50, 51}, {0, 62.5}};
        for (int r = 0; r < 2; ++r) {
            ASSERT_TRUE(t.ScriviReale(r, "AREA", aree[r][0]));
            ASSERT_TRUE(t.ScriviReale(r, "AREA_INCL", aree[r][1]));
        }
        ASSERT_TRUE(t.Chiudi());
    }
    const Rapporto rapporto =
        Archivio(".vet", [](const Tabella& t, QStringList& righe, QString& errore) {
            return RigheStampaTriangoli(t, "CAVA", {"QUOTA1"}, {false, false, true}, righe, errore);
        });
    const QString pdf = CartellaProgramma + "triangoli.pdf";
    ASSERT_TRUE(Stampa(rapporto, pdf));
    const QStringList pagina = TestoPdf(pdf).remove(u'\f').split(u'\n');
    EXPECT_EQ(NumeriMancanti(rapporto.File, pagina), QStringList())
        << pagina.join(u'\n').toStdString();
    // The right edge of each word of the page where it first stands (the rows come before
    // the totals), by its text.
    static const QRegularExpression parola(
        R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<)re");
    std::map<QString, double> destre;
    for (const QRegularExpressionMatch& w :
         parola.globalMatch(EseguiEsterno("pdftotext", {"-bbox", pdf, "-"})))
        destre.try_emplace(w.captured(2), w.captured(1).toDouble());
    // AREA_P and AREA_I of the upright triangle under those of the whole one; its H_I under
    // the caption's column, where the whole triangle's stands.
    for (const auto& [pieni, vuoti] :
         {std::pair{"50.00000", "0.00000"}, std::pair{"51.00000", "62.50000"},
          std::pair{"10.200", "10.870"}}) {
        ASSERT_TRUE(destre.count(pieni) && destre.count(vuoti)) << pieni << " " << vuoti;
        EXPECT_NEAR(destre[pieni], destre[vuoti], 0.5) << pieni << " " << vuoti;
    }
}

} // namespace
