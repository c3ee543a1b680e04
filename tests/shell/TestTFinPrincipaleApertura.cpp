// Opening drawings through the real main window, offscreen, as a new user does: named on
// the command line, handed over by a second start, chosen with "Apri"; and what the window
// shows around them.
#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "forms/DialoghiFileQt.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADZoom.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/CADMainQt.h"
#include "shell/TFinPrincipale.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <array>
#include <cstring>

#include <gtest/gtest.h>

namespace {

constexpr QRgb PixelRosso = qRgb(255, 0, 0);
constexpr QRgb Verde = qRgb(0, 255, 0);

class AperturaFinestraTest : public TestConFinestra {
  protected:
    // A DXF of the whole text, its lines joined by "|", in the test's folder.
    QString ScriviTesto(const QString& nome, const QString& testo) {
        const QString percorso = Casa.path() + '/' + nome;
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(testo).replace('|', "\r\n").toLatin1());
        return percorso;
    }

    // A DXF in the test's folder: the sections before the entities, then the entity section,
    // of the lines joined by "|".
    QString ScriviDXF(const QString& nome, const QString& entita, const QString& sezioni = {}) {
        return ScriviTesto(nome, sezioni + "0|SECTION|2|ENTITIES|" + entita + "|0|ENDSEC|0|EOF|");
    }

    // Two lines of palette colour `colore` (1 red, 3 green) crossing a 100 by 100 square.
    QString DueLinee(const QString& nome, int colore) {
        const QString c = QString::number(colore);
        return ScriviDXF(nome, "0|LINE|8|0|62|" + c + "|10|0|20|0|30|0|11|100|21|100|31|0|" +
                                   "0|LINE|8|0|62|" + c + "|10|0|20|100|30|0|11|100|21|0|31|0");
    }

    static int Pixel(QRgb colore) {
        const QImage& immagine = StatoCAD.ImmagineDisegno;
        int n = 0;
        for (int y = 0; y < immagine.height(); ++y)
            for (int x = 0; x < immagine.width(); ++x)
                n += immagine.pixel(x, y) == colore;
        return n;
    }
};

} // namespace

// The drawing named at start-up, and the one a second start hands over, are on the image
// at once, with the object counter, without a regeneration.
TEST_F(AperturaFinestraTest, DisegnoAllAvvioEInoltratoSubitoVisibili) {
    const QString primo = DueLinee("primo.dxf", 3);
    Avvia({primo});
    EXPECT_EQ(StatoCAD.FileDisegno, primo);
    EXPECT_GT(Pixel(Verde), 100);
    EXPECT_EQ(Finestra->Oggetti->text(), "Ogg.:2/Sel.:0");
    EXPECT_TRUE(Finestra->windowTitle().endsWith("[" + primo + "]"));

    const QString secondo = DueLinee("secondo.dxf", 1);
    Finestra->AttivazioneRichiesta({secondo});
    EXPECT_EQ(StatoCAD.FileDisegno, secondo);
    EXPECT_GT(Pixel(PixelRosso), 100);
    EXPECT_EQ(Pixel(Verde), 0);
}

// A file that cannot be read, after "No" to the save question, leaves the drawing, its
// name, its counters and its picture as they were; so does a file that is not text, which is
// refused before the question, naming the file and never its bytes.
TEST_F(AperturaFinestraTest, AperturaFallitaLasciaIlDisegnoComEra) {
    Avvia();
    CaricaFileDisegno(DueLinee("buono.dxf", 3), true);
    StatoCAD.DisegnoModificato = true;
    const size_t righe = StatoCAD.ListaEntita.size();
    const QString nome = StatoCAD.FileDisegno, titolo = Finestra->windowTitle();
    const QString oggetti = Finestra->Oggetti->text();
    const QImage immagine = StatoCAD.ImmagineDisegno.copy();
    const QString rotto = ScriviDXF("rotto.dxf", "0|LINE|8|0|10|0|20|0|11|5|21|5|0|LINE|8|0|10|x");
    QString errore;
    PremiNelProssimoDialogo("NoButton");
    RispondiAlMessaggio(IDOK, &errore);
    CaricaFileDisegno(rotto, true);
    EXPECT_TRUE(errore.contains("'x' non e' un valore numerico valido")) << errore.toStdString();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(StatoCAD.FileDisegno, nome);
    EXPECT_EQ(Finestra->windowTitle(), titolo);
    EXPECT_EQ(Finestra->Oggetti->text(), oggetti);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
    EXPECT_TRUE(StatoCAD.DisegnoModificato); // its changes are still to be saved
    QApplication::processEvents();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, immagine);

    StatoCAD.DisegnoModificato = false;
    // Binary bytes under a DXF's name (a DWG goes through its converter instead).
    const QString binario = Casa.path() + "/pianta.dxf";
    QFile file(binario);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("AC1032\0\0\x01\x02\x1b[31m", 14) + QByteArray(200, '\x07'));
    file.close();
    RispondiAlMessaggio(IDOK, &errore);
    CaricaFileDisegno(binario, true);
    EXPECT_EQ(errore, "Si e' verificato un errore durante la lettura del file DXF\n(Il file "
                      "pianta.dxf non e' un disegno DXF in formato testo)");
    EXPECT_EQ(StatoCAD.FileDisegno, nome);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, immagine);
}

// A POINT read from a file shows in its colour whatever the drawing's point style.
TEST_F(AperturaFinestraTest, PuntiDelFileVisibiliInOgniStile) {
    Avvia();
    const QString file = ScriviDXF(
        "punti.dxf", "0|POINT|8|0|62|1|10|0|20|0|30|0|0|POINT|8|0|62|1|10|100|20|100|30|0");
    for (int stile : {0, 1, 2, 3, 4, 33, 35, 65, 67, 97, 100}) {
        FileIni(Cartella + "CAD.INI").ScriviIntero("PUNTO", "Tipo", stile);
        CaricaFileDisegno(file, true);
        ASSERT_EQ(StatoCAD.TipoPunto, stile);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 100.0}})
            EXPECT_EQ(StatoCAD.ImmagineDisegno.pixel(ConvertiXSchermo(x), ConvertiYSchermo(y)),
                      PixelRosso)
                << stile << " " << x;
    }
}

// The file chooser and its buttons speak Italian.
TEST_F(AperturaFinestraTest, DialogoDeiFileInItaliano) {
    ASSERT_TRUE(CaricaTraduzioniQt()) << "traduzioni di Qt non installate (qt6-translations-l10n)";
    Avvia();
    QStringList pulsanti;
    QuandoAppareDialogo([](QWidget* dialogo) { return qobject_cast<QFileDialog*>(dialogo); },
                        [&pulsanti](QWidget* dialogo) {
                            for (const QAbstractButton* b :
                                 dialogo->findChildren<QAbstractButton*>())
                                if (!b->text().isEmpty())
                                    pulsanti << b->text().remove('&');
                            qobject_cast<QFileDialog*>(dialogo)->reject();
                        });
    Finestra->findChild<QAction*>("FileApri")->trigger();
    EXPECT_TRUE(pulsanti.contains("Apri")) << pulsanti.join(", ").toStdString();
    EXPECT_TRUE(pulsanti.contains("Annulla")) << pulsanti.join(", ").toStdString();
}

// Whatever the system's locale, the program's language is Italian: its file dialog shows the
// sizes, dates and kinds of files in Italian, a kind with no Italian name after its extension.
TEST_F(AperturaFinestraTest, DimensioniDateETipiDeiFileInItaliano) {
    struct LinguaDiPrima {
        QLocale Lingua;
        ~LinguaDiPrima() { QLocale::setDefault(Lingua); }
    } prima{QLocale()};
    ImpostaLinguaProgramma();
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    Avvia();
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QDateTime modifica(QDate(2026, 12, 16), QTime(17, 45));
    // A job's table: a DBF header and binary records, a type the database does not know.
    QByteArray tabella(1536, '\0');
    tabella[0] = '\x03';
    for (const auto& [nome, contenuto] :
         {std::pair{"tabella.vew", tabella}, {"note.txt", QByteArray("Caposaldo 1\n")}}) {
        QFile file(cartella.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        file.flush();
        ASSERT_TRUE(file.setFileTime(modifica, QFileDevice::FileModificationTime));
    }
    QHash<QString, QStringList> righe;
    bool interi = false;
    QuandoAppareDialogo(
        [](QWidget* dialogo) { return qobject_cast<QFileDialog*>(dialogo); },
        [&righe, &interi](QWidget* dialogo) {
            const auto* vista = dialogo->findChild<QTreeView*>("treeView");
            const QAbstractItemModel* modello = vista->model();
            // The rows read below tell whether the folder was listed in time.
            (void)QTest::qWaitFor([&] {
                return modello->rowCount(vista->rootIndex()) == 2 &&
                       !modello->index(0, 3, vista->rootIndex()).data().toString().isEmpty();
            });
            // The sizes, kinds and dates whole in their columns.
            interi = QTest::qWaitFor([&] {
                for (int r = 0; r < 2; ++r)
                    for (int c = 1; c < 4; ++c)
                        if (vista->fontMetrics().horizontalAdvance(
                                modello->index(r, c, vista->rootIndex()).data().toString()) >
                            vista->columnWidth(c))
                            return false;
                return true;
            });
            for (int r = 0; r < modello->rowCount(vista->rootIndex()); ++r) {
                QStringList colonne;
                for (int c = 1; c < 4; ++c)
                    colonne << modello->index(r, c, vista->rootIndex()).data().toString();
                righe.insert(modello->index(r, 0, vista->rootIndex()).data().toString(), colonne);
            }
            qobject_cast<QFileDialog*>(dialogo)->reject();
        });
    EXPECT_EQ(UI().ScegliFileDaAprire("Apri", cartella.path(), "Tutti (*)"), QString());
    const QString data = LinguaProgramma().toString(modifica, QLocale::ShortFormat);
    EXPECT_EQ(righe.value("tabella.vew"),
              (QStringList{LinguaProgramma().formattedDataSize(1536), "File VEW", data}));
    EXPECT_EQ(righe.value("tabella.vew").value(0), "1,50 KiB");
    EXPECT_TRUE(interi);
    ASSERT_EQ(righe.value("note.txt").size(), 3);
    EXPECT_EQ(righe.value("note.txt")[2], data);
    // The kind of a text file is the MIME database's Italian comment.
    if (QFile(QStringLiteral("/usr/share/mime/text/plain.xml")).exists()) {
        EXPECT_EQ(righe.value("note.txt")[1], "Documento in testo semplice");
    }
}

// The wheel over the message list scrolls it and never zooms the drawing; the status
// column keeps its width whatever the coordinates say, so the list does not move.
TEST_F(AperturaFinestraTest, RotellaSulleRigheEColonnaDiStatoFerma) {
    Avvia();
    StatoCAD.ScalaVista = 1;
    const QPoint sopra = Finestra->Messaggio->viewport()->rect().center();
    for (int delta : {120, -120}) {
        QWheelEvent rotella(QPointF(sopra), QPointF(Finestra->Messaggio->mapToGlobal(sopra)),
                            QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(Finestra->Messaggio->viewport(), &rotella);
    }
    EXPECT_EQ(StatoCAD.ScalaVista, 1);

    const int sinistra = Finestra->Messaggio->mapTo(Finestra.get(), QPoint(0, 0)).x();
    for (double origine : {0.0, -98765432.0, 12.0}) {
        StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = origine;
        QTest::mouseMove(Finestra->Disegno, QPoint(30, 30));
        QTest::mouseMove(Finestra->Disegno, QPoint(31, 31));
        QApplication::processEvents();
        EXPECT_EQ(Finestra->Messaggio->mapTo(Finestra.get(), QPoint(0, 0)).x(), sinistra)
            << Finestra->Coordinate->text().toStdString();
    }
}

namespace {

// The display list and the picture of the current view, built again.
struct Regenerato {
    std::vector<RFRigen> Lista;
    QImage Immagine;
};

Regenerato RigeneraVista() {
    RigeneraListaVisualizzazione();
    RigeneraDisegno(false);
    Regenerato r;
    for (const RFRigen& e : StatoCAD.ListaRigenera) {
        RFRigen copia;
        copia.Tipo = e.Tipo;
        copia.Valore = e.Valore;
        copia.X1 = e.X1, copia.Y1 = e.Y1, copia.X2 = e.X2, copia.Y2 = e.Y2;
        r.Lista.push_back(std::move(copia));
    }
    r.Immagine = StatoCAD.ImmagineDisegno.copy();
    return r;
}

// The same with the entities of those kinds drawn and recorded primitive by primitive, as
// every kind without a box of its own is: their entries without that answer while it builds.
Regenerato RigeneraVistaDisegnando(std::initializer_list<char> tipi) {
    std::vector<std::pair<char, RisposteTipo>> salvate;
    for (const char tipo : tipi) {
        salvate.emplace_back(tipo, RisposteDelTipo(tipo));
        RisposteTipo senza = salvate.back().second;
        senza.RiquadroRegistrato = nullptr;
        RegistraRisposteTipo(tipo, senza);
    }
    Regenerato r = RigeneraVista();
    for (const auto& [tipo, risposte] : salvate)
        RegistraRisposteTipo(tipo, risposte);
    return r;
}

// The circles and arcs recorded chord by chord.
Regenerato RigeneraVistaRegistrandoCorde() {
    return RigeneraVistaDisegnando({'C', 'A'});
}

// The same records in both lists; an entity kept whole keeps a box never narrower than the
// one its primitives gave.
void ConfrontaListe(const Regenerato& veloce, const Regenerato& riferimento) {
    ASSERT_EQ(veloce.Lista.size(), riferimento.Lista.size());
    for (size_t i = 0; i < veloce.Lista.size(); ++i) {
        const RFRigen &v = veloce.Lista[i], &r = riferimento.Lista[i];
        ASSERT_EQ(v.Tipo, r.Tipo) << i;
        ASSERT_EQ(v.Valore, r.Valore) << i;
        if (v.Tipo != 5) {
            EXPECT_TRUE(v.X1 == r.X1 && v.Y1 == r.Y1 && v.X2 == r.X2 && v.Y2 == r.Y2) << i;
            continue;
        }
        EXPECT_LE(v.X1, r.X1) << i;
        EXPECT_LE(v.Y1, r.Y1) << i;
        EXPECT_GE(v.X2, r.X2) << i;
        EXPECT_GE(v.Y2, r.Y2) << i;
    }
}

struct Vista {
    double Scala, X, Y;
};

// At the view opened and at each of `viste`, the picture and display list built with the
// kinds' boxes against those built drawing the entities of `tipi`; with `comeAperta` the
// picture opened is the first.
void ConfrontaViste(std::initializer_list<char> tipi, std::initializer_list<Vista> viste,
                    bool comeAperta) {
    const QImage aperta = StatoCAD.ImmagineDisegno.copy();
    std::vector<Vista> tutte{{StatoCAD.ScalaVista, StatoCAD.OrigineVistaX, StatoCAD.OrigineVistaY}};
    tutte.insert(tutte.end(), viste);
    for (const Vista& vista : tutte) {
        SCOPED_TRACE(testing::Message() << "vista " << vista.Scala << " " << vista.X);
        StatoCAD.ScalaVista = vista.Scala;
        StatoCAD.OrigineVistaX = vista.X;
        StatoCAD.OrigineVistaY = vista.Y;
        const Regenerato riferimento = RigeneraVistaDisegnando(tipi);
        const Regenerato veloce = RigeneraVista();
        EXPECT_TRUE(veloce.Immagine == riferimento.Immagine);
        if (comeAperta && &vista == &tutte.front()) {
            EXPECT_TRUE(aperta == riferimento.Immagine);
        }
        ConfrontaListe(veloce, riferimento);
    }
}

} // namespace

// Circles and arcs of every size and line type, opened through the window, show the very
// picture the display list gives when it records their chords, at zoom all and at views
// that cut them; the list holds the same records, a kept entity's box never narrower.
TEST_F(AperturaFinestraTest, CerchiEArchiApertiComeRegistrandoLeCorde) {
    Avvia();
    QString entita = "0|LINE|8|0|10|-40|20|-40|30|0|11|140|21|150|31|0";
    const char* const layer[] = {"0", "TRATTI", "PUNTI"};
    const char* const tipi[] = {"", "|6|CONTINUOUS", "|6|TRATTEGGIATA", "|6|BYBLOCK"};
    int n = 0;
    for (const double raggio : {0.0, 0.2, 1.5, 7.0, 33.0, 120.0})
        for (const char* l : layer)
            for (const char* t : tipi) {
                const double x = (n * 37) % 100, y = (n * 53) % 100;
                const QString centro = QString("|10|%1|20|%2|30|0").arg(x).arg(y);
                const QString r = QString("|40|%1").arg(raggio);
                const QString colore = QString("|62|%1").arg(n % 7 + 1);
                entita += "|0|CIRCLE|8|" + QString(l) + t + colore + centro + r;
                // Sweeps of a few chords and of almost a turn, across angle 0 too.
                const int inizio = (n * 71) % 360, ampiezza = n % 3 == 0   ? 8
                                                              : n % 3 == 1 ? 95
                                                                           : 350;
                entita += "|0|ARC|8|" + QString(l) + t + colore + centro + r +
                          QString("|50|%1|51|%2").arg(inizio).arg((inizio + ampiezza) % 360);
                ++n;
            }
    const QString tabelle =
        "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|1|0|LTYPE|2|TRATTEGGIATA|70|0|3|__ __|72|65|73|2|"
        "40|3.0|49|2.0|49|-1.0|0|ENDTAB|0|TABLE|2|LAYER|70|2|0|LAYER|2|TRATTI|70|0|62|2|6|"
        "TRATTEGGIATA|0|LAYER|2|PUNTI|70|0|62|4|6|CONTINUOUS|0|ENDTAB|0|ENDSEC|";
    const QString file = Casa.path() + "/cerchi.dxf";
    QFile scrittura(file);
    ASSERT_TRUE(scrittura.open(QIODevice::WriteOnly));
    scrittura.write(QString(tabelle + "0|SECTION|2|ENTITIES|" + entita + "|0|ENDSEC|0|EOF|")
                        .replace('|', "\r\n")
                        .toLatin1());
    scrittura.close();

    for (const int precisione : {100, 40, 1}) {
        FileIni(Cartella + "CAD.INI").ScriviIntero("CERCHIO", "Precisione", precisione);
        CaricaFileDisegno(file, true);
        ASSERT_EQ(StatoCAD.FileDisegno, file);
        ASSERT_EQ(StatoCAD.PrecisioneCerchio, precisione);
        QApplication::processEvents();
        const QImage aperta = StatoCAD.ImmagineDisegno.copy();
        const double scala = StatoCAD.ScalaVista, x0 = StatoCAD.OrigineVistaX,
                     y0 = StatoCAD.OrigineVistaY;
        // Zoom all, then views a few pixels wide per unit whose edges cut circles.
        const struct {
            double Scala, X, Y;
        } viste[] = {{scala, x0, y0}, {0.05, 20, 30}, {0.2, -35, -10}, {0.01, 95, 97}};
        for (const auto& vista : viste) {
            StatoCAD.ScalaVista = vista.Scala;
            StatoCAD.OrigineVistaX = vista.X;
            StatoCAD.OrigineVistaY = vista.Y;
            const Regenerato riferimento = RigeneraVistaRegistrandoCorde();
            const Regenerato veloce = RigeneraVista();
            EXPECT_TRUE(veloce.Immagine == riferimento.Immagine)
                << precisione << " " << vista.Scala << " " << vista.X;
            if (vista.Scala == scala) {
                EXPECT_TRUE(aperta == riferimento.Immagine) << precisione;
            }
            SCOPED_TRACE(precisione);
            ConfrontaListe(veloce, riferimento);
        }
    }
}

// Inserts of blocks (nested, scaled, turned, mirrored, stretched, on a dashed layer, with
// attributes, with texts among their parts), opened through the window, show the very picture
// and list they give when drawn part by part; those whose every part records plain segments
// are kept whole without being drawn.
TEST_F(AperturaFinestraTest, InserimentiApertiComeDisegnandoLeParti) {
    Avvia();
    const QString tabelle =
        "0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|1|0|LTYPE|2|TRATTEGGIATA|70|0|3|__ __|72|65|73|2|"
        "40|0.6|49|0.4|49|-0.2|0|ENDTAB|0|TABLE|2|LAYER|70|2|0|LAYER|2|TRATTI|70|0|62|2|6|"
        "TRATTEGGIATA|0|LAYER|2|PUNTI|70|0|62|4|6|CONTINUOUS|0|ENDTAB|0|TABLE|2|STYLE|70|1|"
        "0|STYLE|2|NOMI|70|0|40|0.0|41|1.0|3|DejaVuSans.ttf|0|ENDTAB|0|ENDSEC|";
    const QString linee6 = "0|LINE|8|0|10|0|20|0|11|1|21|0|0|LINE|8|0|10|1|20|0|11|1|21|1|"
                           "0|LINE|8|0|10|1|20|1|11|0|21|1|0|LINE|8|0|10|0|20|1|11|0|21|0|"
                           "0|LINE|8|0|10|0|20|0|11|1|21|1|0|LINE|8|0|10|1|20|0|11|0|21|1|";
    const QString blocchi =
        "0|SECTION|2|BLOCKS|"
        "0|BLOCK|8|0|2|PICCHETTO|70|0|10|0|20|0|30|0|0|LINE|8|0|10|-0.5|20|0|11|0.5|21|0|"
        "0|LINE|8|0|62|1|10|0|20|-0.5|11|0|21|0.5|0|CIRCLE|8|0|62|0|10|0|20|0|30|0|40|0.3|"
        "0|ENDBLK|8|0|"
        "0|BLOCK|8|0|2|DOPPIO|70|0|10|1|20|1|30|0|0|INSERT|8|0|2|PICCHETTO|10|2|20|0|41|2|42|2|"
        "43|2|50|30|0|ARC|8|PUNTI|10|0|20|0|40|1.2|50|20|51|250|0|LINE|8|0|10|-1|20|-1|11|3|"
        "21|2|0|ENDBLK|8|0|"
        "0|BLOCK|8|0|2|CARTELLO|70|2|10|0|20|0|30|0|0|CIRCLE|8|0|10|0|20|0|40|0.8|"
        "0|ATTDEF|8|0|10|1|20|0|30|0|40|0.5|1|?|3|Nome|2|NOME|70|0|7|NOMI|0|ENDBLK|8|0|"
        "0|BLOCK|8|0|2|SCRITTA|70|0|10|0|20|0|30|0|0|CIRCLE|8|0|10|0|20|0|40|0.7|"
        "0|TEXT|8|0|10|0.8|20|0|30|0|40|0.4|1|P1|50|15|0|ENDBLK|8|0|"
        "0|BLOCK|8|0|2|QUADRO|70|0|10|0|20|0|30|0|" +
        linee6 + "0|ENDBLK|8|0|0|ENDSEC|";
    const struct {
        const char* Blocco;
        const char* Layer;
        double X, Y, ScalaX, ScalaY, Gradi;
        const char* Attributo;
        bool Intero;
    } casi[] = {
        {"PICCHETTO", "0", 10, 10, 1, 1, 0, nullptr, true},
        {"PICCHETTO", "0", 30, 12, 2.5, 2.5, 37, nullptr, true},
        {"PICCHETTO", "PUNTI", 50, 15, 1, 3, 0, nullptr, false},   // an ellipse
        {"PICCHETTO", "0", 70, 20, -1, 1, 0, nullptr, false},      // mirrored
        {"PICCHETTO", "TRATTI", 90, 25, 4, 4, 10, nullptr, false}, // dashed
        {"DOPPIO", "0", 15, 45, 1.5, 1.5, 200, nullptr, true},
        {"DOPPIO", "PUNTI", 40, 60, 0.7, 0.7, 90, nullptr, true},
        {"DOPPIO", "0", 60, 80, 1, -1, 0, nullptr, false},
        {"CARTELLO", "0", 80, 55, 2, 2, 25, "A12", false},
        {"SCRITTA", "0", 20, 90, 3, 3, 140, nullptr, false},
        {"QUADRO", "PUNTI", 95, 95, 2, 2, 45, nullptr, false},
    };
    QString entita = "0|LINE|8|0|10|-5|20|-5|30|0|11|110|21|110|31|0";
    for (const auto& c : casi) {
        entita +=
            QString("|0|INSERT|8|%1|2|%2").arg(QLatin1String(c.Layer), QLatin1String(c.Blocco));
        if (c.Attributo)
            entita += "|66|1";
        entita += QString("|10|%1|20|%2|30|0|41|%3|42|%4|43|1|50|%5")
                      .arg(c.X)
                      .arg(c.Y)
                      .arg(c.ScalaX)
                      .arg(c.ScalaY)
                      .arg(c.Gradi);
        if (c.Attributo)
            entita += QString("|0|ATTRIB|8|0|10|%1|20|%2|30|0|40|1|1|%3|2|NOME|70|0|7|NOMI|50|%4|"
                              "0|SEQEND|8|0")
                          .arg(c.X + 2)
                          .arg(c.Y)
                          .arg(c.Attributo)
                          .arg(c.Gradi);
    }
    const QString file = ScriviDXF("inserimenti.dxf", entita, tabelle + blocchi);

    CaricaFileDisegno(file, true);
    ASSERT_EQ(StatoCAD.FileDisegno, file);
    QApplication::processEvents();

    std::vector<int> inserimenti;
    for (int riga = 0; riga < static_cast<int>(StatoCAD.ListaEntita.size()); ++riga)
        if (StatoCAD.ListaEntita[riga]->Ruolo == 'E' && StatoCAD.ListaEntita[riga]->Tipo == 'K')
            inserimenti.push_back(riga);
    ASSERT_EQ(inserimenti.size(), std::size(casi));
    const auto riquadro = RisposteDelTipo('K').RiquadroRegistrato;
    ASSERT_TRUE(riquadro);
    for (size_t i = 0; i < inserimenti.size(); ++i) {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        EXPECT_EQ(riquadro(inserimenti[i], minX, minY, maxX, maxY), casi[i].Intero)
            << casi[i].Blocco << " " << casi[i].X;
        if (casi[i].Intero) {
            EXPECT_TRUE(minX < casi[i].X && maxX > casi[i].X && minY < casi[i].Y &&
                        maxY > casi[i].Y)
                << casi[i].Blocco << " " << casi[i].X;
        }
    }

    ConfrontaViste({'K'}, {{0.02, 8, 8}, {0.05, 28, 40}, {0.01, 79, 54}}, true);
}

// Texts in a shape font and in installed fonts, turned, stretched, long and short, opened
// through the window, with and without their point's mark, show the very picture and list
// they give when drawn stroke by stroke; those in a shape font of more than four strokes are
// kept whole without being drawn.
TEST_F(AperturaFinestraTest, TestiApertiComeDisegnandoITratti) {
    Avvia();
    const QString tabelle =
        "0|SECTION|2|TABLES|0|TABLE|2|STYLE|70|3|0|STYLE|2|FORMA|70|0|40|0.0|41|1.0|3|txt|"
        "0|STYLE|2|LARGA|70|0|40|0.0|41|1.6|3|txt.shx|0|STYLE|2|NOMI|70|0|40|0.0|41|1.0|3|"
        "DejaVuSans.ttf|0|ENDTAB|0|ENDSEC|";
    const struct {
        const char* Stile;
        const char* Testo;
        double X, Y, Altezza, Gradi, Fattore;
        bool Intero;
    } casi[] = {
        {"FORMA", "P12 q=105.37", 5, 5, 2, 0, 1, true},
        {"FORMA", "PICCHETTO", 20, 30, 3, 33.5, 1, true},
        {"LARGA", "Confine", 60, 10, 4, 200, 0.7, true},
        {"FORMA", "-", 40, 50, 5, 90, 1, false},
        {"FORMA", ".", 45, 55, 5, 0, 1, false},
        {"NOMI", "Strada vicinale", 10, 70, 3, 12, 1, false},
        {"NOMI", "A", 80, 80, 6, 271, 2, false},
        {"LARGA", "Q 99.99", 90, 95, 1.5, 359, 1.3, true},
    };
    QString entita = "0|LINE|8|0|10|0|20|0|30|0|11|110|21|110|31|0";
    for (const auto& c : casi)
        entita += QString("|0|TEXT|8|0|7|%1|1|%2|10|%3|20|%4|30|0|40|%5|50|%6|41|%7")
                      .arg(QLatin1String(c.Stile), QLatin1String(c.Testo))
                      .arg(c.X)
                      .arg(c.Y)
                      .arg(c.Altezza)
                      .arg(c.Gradi)
                      .arg(c.Fattore);
    const QString file = ScriviDXF("testi.dxf", entita, tabelle);

    for (const bool puntiDeiTesti : {false, true}) {
        FileIni(Cartella + "CAD.INI").ScriviIntero("PUNTOTESTI", "Disegnare", puntiDeiTesti);
        CaricaFileDisegno(file, true);
        ASSERT_EQ(StatoCAD.FileDisegno, file);
        ASSERT_EQ(StatoCAD.DisegnaTestiPunti, puntiDeiTesti);
        QApplication::processEvents();
        const auto riquadro = RisposteDelTipo('T').RiquadroRegistrato;
        ASSERT_TRUE(riquadro);
        ASSERT_EQ(StatoCAD.ListaEntita.size(), std::size(casi) + 1);
        for (size_t i = 0; i < std::size(casi); ++i) {
            double minX = 0, minY = 0, maxX = 0, maxY = 0;
            EXPECT_EQ(riquadro(static_cast<int>(i) + 1, minX, minY, maxX, maxY), casi[i].Intero)
                << casi[i].Testo << " " << puntiDeiTesti;
        }
        SCOPED_TRACE(puntiDeiTesti);
        // The marks are recorded at the view they are painted at: the picture opened with
        // them is the one built again at zoom all.
        ConfrontaViste({'T'}, {{0.01, 4, 4}, {0.02, 21, 29}, {0.005, 62, 8}}, true);
    }
}

// A long read moves the gauge thousands of times and its bar grows by a step hundreds of
// times: it is painted when shown, then at most once in each 40 ms, never at every step.
TEST_F(AperturaFinestraTest, LaBarraDiUnaLungaLetturaSiDipingeUnaVoltaOgniMomento) {
    Avvia();
    QString entita = "0|LINE|8|0|10|0|20|0|30|0|11|1|21|1|31|0";
    for (int n = 1; n < 60000; ++n)
        entita += QString("|0|LINE|8|0|10|%1|20|0|30|0|11|%1|21|1|31|0").arg(n);
    const QString file = ScriviDXF("linee.dxf", entita);
    ContaDisegni conta;
    Finestra->Barra->installEventFilter(&conta);
    QElapsedTimer tempo;
    tempo.start();
    CaricaFileDisegno(file, true);
    const qint64 trascorsi = tempo.elapsed();
    Finestra->Barra->removeEventFilter(&conta);
    ASSERT_EQ(StatoCAD.FileDisegno, file);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 60000);
    // Shown by the read and by each of the two regenerations: twice at most each time (its
    // value set back to the start, then the bar painted), and once more should a round of
    // events meet it just shown.
    constexpr int Mostrata = 9;
    EXPECT_GT(conta.Disegni, 0);
    EXPECT_LE(conta.Disegni, Mostrata + trascorsi / 40) << trascorsi << " ms";
}

namespace {

using Estensione = std::array<double, 6>;

Estensione EstensioneDisegno() {
    return {StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY, StatoCAD.EstensioneMinZ,
            StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMaxY, StatoCAD.EstensioneMaxZ};
}

bool StessiBit(const Estensione& a, const Estensione& b) {
    return std::memcmp(a.data(), b.data(), sizeof(Estensione)) == 0;
}

std::string Descritta(const Estensione& e) {
    QString testo;
    for (const double v : e)
        testo += QString::number(v, 'g', 17) + ' ';
    return testo.toStdString();
}

struct VistaAperta {
    double Scala, X, Y, Quota;
    bool operator==(const VistaAperta&) const = default;
};

VistaAperta VistaCorrente() {
    return {StatoCAD.ScalaVista, StatoCAD.OrigineVistaX, StatoCAD.OrigineVistaY,
            StatoCAD.QuotaBaseVista};
}

// Text styles on a shape font and an installed one, a frozen layer and a layer turned off.
const QString TabelleEstensione =
    "0|SECTION|2|TABLES|0|TABLE|2|STYLE|70|2|0|STYLE|2|FORMA|70|0|40|0.0|41|1.0|3|txt|"
    "0|STYLE|2|NOMI|70|0|40|0.0|41|1.3|3|DejaVuSans.ttf|0|ENDTAB|0|TABLE|2|LAYER|70|2|"
    "0|LAYER|2|CONGELATO|70|1|62|3|6|CONTINUOUS|0|LAYER|2|SPENTO|70|0|62|-5|6|CONTINUOUS|"
    "0|ENDTAB|0|ENDSEC|";

// A mark, a nested insert of it among other parts, and a sign with an attribute.
const QString BlocchiEstensione =
    "0|SECTION|2|BLOCKS|"
    "0|BLOCK|8|0|2|PICCHETTO|70|0|10|0|20|0|30|0|0|LINE|8|0|10|-0.5|20|0|11|0.5|21|0|"
    "0|CIRCLE|8|0|10|0|20|0|30|0|40|0.3|0|ENDBLK|8|0|"
    "0|BLOCK|8|0|2|DOPPIO|70|0|10|1|20|1|30|0|0|INSERT|8|0|2|PICCHETTO|10|2|20|0|41|2|42|2|"
    "43|2|50|30|0|ARC|8|0|10|0|20|0|40|1.2|50|20|51|250|0|LINE|8|0|10|-1|20|-1|11|3|21|2|"
    "0|ENDBLK|8|0|"
    "0|BLOCK|8|0|2|CARTELLO|70|2|10|0|20|0|30|0|0|CIRCLE|8|0|10|0|20|0|40|0.8|"
    "0|ATTDEF|8|0|10|1|20|0|30|0|40|0.5|1|?|3|Nome|2|NOME|70|0|7|NOMI|0|ENDBLK|8|0|0|ENDSEC|";

struct DisegnoDiProva {
    const char* Nome;
    QString Prima;  // sections before the entities
    QString Entita; // the entity section's groups, each entity ending with '|'
    QString Dopo;   // sections after the entities
};

const std::vector<DisegnoDiProva>& DisegniDiProva() {
    static const std::vector<DisegnoDiProva> disegni = {
        {"linee", "", "0|LINE|8|0|10|-3.25|20|7|30|1|11|12.5|21|-4|31|-2|", ""},
        {"polilinea piana con un arco", "",
         "0|POLYLINE|8|0|66|1|70|0|0|VERTEX|8|0|10|1|20|1|0|VERTEX|8|0|10|5|20|-2|42|0.7|"
         "0|VERTEX|8|0|10|9|20|3|0|SEQEND|8|0|",
         ""},
        {"polilinea 3D", "",
         "0|POLYLINE|8|0|66|1|70|8|0|VERTEX|8|0|10|0|20|0|30|4|70|32|0|VERTEX|8|0|10|3|20|8|"
         "30|-6|70|32|0|SEQEND|8|0|",
         ""},
        {"polilinea leggera con archi", "",
         "0|LWPOLYLINE|8|0|90|3|70|1|38|2.5|10|0|20|0|42|1|10|4|20|0|42|-0.4|10|4|20|4|", ""},
        {"archi e cerchi", "",
         "0|ARC|8|0|10|2|20|3|30|0|40|5|50|100|51|350|0|CIRCLE|8|0|10|-7|20|1|30|2|40|2.5|", ""},
        {"ellisse", "", "0|ELLIPSE|8|0|10|1|20|2|30|0|11|6|21|2|31|0|40|0.4|41|0.5|42|4.0|", ""},
        {"testo in una fonte installata", TabelleEstensione,
         "0|TEXT|8|0|7|NOMI|10|3|20|4|30|0|40|2.5|1|Strada vicinale|50|30|", ""},
        {"testo in una fonte di forme", TabelleEstensione,
         "0|TEXT|8|0|7|FORMA|10|3|20|4|30|0|40|2.5|1|P12 q=105.37|50|-20|", ""},
        {"testo multiriga", TabelleEstensione,
         "0|MTEXT|8|0|7|NOMI|10|0|20|0|30|0|40|1.5|1|Prima\\Pseconda riga, piu' lunga|", ""},
        {"inserimenti scalati, girati, con attributi", TabelleEstensione + BlocchiEstensione,
         "0|INSERT|8|0|2|PICCHETTO|10|20|20|5|30|0|41|2.5|42|-1.5|43|1|50|37|"
         "0|INSERT|8|0|66|1|2|CARTELLO|10|-4|20|8|30|0|41|2|42|2|43|1|50|25|"
         "0|ATTRIB|8|0|10|-2|20|8|30|0|40|1|1|A12|2|NOME|70|0|7|NOMI|50|25|0|SEQEND|8|0|",
         ""},
        {"inserimento annidato", BlocchiEstensione,
         "0|INSERT|8|0|2|DOPPIO|10|15|20|45|30|0|41|1.5|42|1.5|43|1|50|200|", ""},
        {"prima un inserimento di un blocco che manca", BlocchiEstensione,
         "0|INSERT|8|0|2|NESSUNO|10|500|20|500|30|0|0|LINE|8|0|10|0|20|0|11|1|21|1|", ""},
        {"punti", "", "0|POINT|8|0|10|4|20|5|30|6|0|POINT|8|0|10|-1|20|2|30|0|", ""},
        {"facce 3D e un solido", "",
         "0|3DFACE|8|0|10|0|20|0|30|0|11|4|21|0|31|1|12|4|22|3|32|2|13|0|23|3|33|0|"
         "0|SOLID|8|0|10|10|20|10|11|12|21|10|12|10|22|12|13|12|23|12|",
         ""},
        {"layer congelato e spento", TabelleEstensione,
         "0|LINE|8|CONGELATO|10|-100|20|-100|11|-90|21|-90|"
         "0|LINE|8|SPENTO|10|100|20|100|11|110|21|110|0|CIRCLE|8|0|10|0|20|0|40|1|",
         ""},
        {"disegno vuoto", "", "", ""},
        {"un punto", "", "0|POINT|8|0|10|4|20|5|30|6|", ""},
        // Sections out of their order: what comes after the entities may change their size.
        {"blocchi dopo le entita'", "",
         "0|LINE|8|0|10|0|20|0|11|1|21|1|0|INSERT|8|0|2|DOPPIO|10|15|20|45|30|0|41|3|42|3|43|1|",
         BlocchiEstensione},
        {"stili dopo le entita'", "",
         "0|LINE|8|0|10|0|20|0|11|1|21|1|0|TEXT|8|0|7|FORMA|10|3|20|4|30|0|40|2.5|1|P12|",
         TabelleEstensione},
        {"intestazione dopo le entita'", "", "0|LINE|8|0|10|0|20|0|11|1|21|1|",
         "0|SECTION|2|HEADER|9|$EXTMIN|10|-1000|20|-1000|30|0|9|$EXTMAX|10|1000|20|1000|30|0|"
         "0|ENDSEC|"},
    };
    return disegni;
}

// The files of other programs among the fixtures: hatches, meshes, splines, extrusions,
// frozen layers, multi-line texts in a frame, dimensions, leaders and solids, pattern hatches,
// aligned texts.
const char* const DisegniEsterni[] = {
    "esterno_r12.dxf",
    "esterno_r2000.dxf",
    "esterno_r2018.dxf",
    "esterno_tratteggio.dxf",
    "esterno_curve_tratteggi.dxf",
    "esterno_maglie.dxf",
    "esterno_spline.dxf",
    "esterno_blocco_layer0.dxf",
    "esterno_mtext_riquadro.dxf",
    "esterno_estrusione.dxf",
    "esterno_quote.dxf",
    "esterno_modelli.dxf",
    "esterno_testi_allineati.dxf",
    "cerchio_enorme_tratteggiato.dxf",
    "testo_altezza_enorme.dxf",
    "polilinee_senza_vertici.dxf",
    "zov_precedente.dxf",
    "curve_livello_parallele.dxf",
};

QString TestoDisegno(const DisegnoDiProva& d) {
    return d.Prima + "0|SECTION|2|ENTITIES|" + d.Entita + "0|ENDSEC|" + d.Dopo + "0|EOF|";
}

} // namespace

// The reader measures each entity as it reads it; what it leaves is, bit for bit, what zoom
// all counts again over the drawing read, for every kind, for inserts nested, scaled and with
// attributes, for hidden layers, for drawings of nothing or of one point, for files of other
// programs, and for sections that come after the entities.
TEST_F(AperturaFinestraTest, EstensioneDelLettoreUgualeAQuellaDiZoomTutto) {
    Avvia();
    for (const DisegnoDiProva& d : DisegniDiProva()) {
        const QString percorso = ScriviTesto("estensione.dxf", TestoDisegno(d));
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, percorso, errore)) << d.Nome << " " << errore.toStdString();
        const Estensione letta = EstensioneDisegno();
        CalcolaEstensioneTotale();
        EXPECT_TRUE(StessiBit(letta, EstensioneDisegno()))
            << d.Nome << ": " << Descritta(letta) << "/ " << Descritta(EstensioneDisegno());
    }
    for (const char* nome : DisegniEsterni) {
        QString errore;
        ASSERT_TRUE(LeggiFileDXF(0, FileDatiTest(nome), errore)) << nome << errore.toStdString();
        ASSERT_GT(StatoCAD.ContatoreEntita, 0) << nome;
        const Estensione letta = EstensioneDisegno();
        CalcolaEstensioneTotale();
        EXPECT_TRUE(StessiBit(letta, EstensioneDisegno()))
            << nome << ": " << Descritta(letta) << "/ " << Descritta(EstensioneDisegno());
    }
}

// Each of those drawings opened through the window, then again with a raster image placed
// beyond its entities (the reader does not count images): the extents are those zoom all
// counts, the view the one zoom all sets, the picture the one the display list recorded again
// at that view paints, byte for byte, and the list is one a command may bring up to date.
TEST_F(AperturaFinestraTest, AperturaAllaVistaDiZoomTuttoRegistrataUnaVolta) {
    Avvia();
    for (const bool conImmagine : {false, true}) {
        if (conImmagine) {
            auto immagine = std::make_unique<InfoImmagini>();
            immagine->NomeFile = QStringLiteral("foto.png");
            immagine->Larghezza = 40;
            immagine->Altezza = 20;
            immagine->Bitmap = QImage(40, 20, QImage::Format_RGB32);
            immagine->Bitmap.fill(qRgb(0, 0, 255));
            immagine->OrigineE = 300;
            immagine->OrigineN = -200;
            immagine->ScalaE = immagine->ScalaN = 2.5;
            StatoCAD.ListaImmagini.push_back(std::move(immagine));
        }
        for (const DisegnoDiProva& d : DisegniDiProva()) {
            SCOPED_TRACE(std::string(d.Nome) + (conImmagine ? " con un'immagine" : ""));
            const QString file = ScriviTesto("vista.dxf", TestoDisegno(d));
            CaricaFileDisegno(file, true);
            ASSERT_EQ(StatoCAD.FileDisegno, file);
            QApplication::processEvents();
            const Estensione aperta = EstensioneDisegno();
            const VistaAperta vista = VistaCorrente();
            const QImage immagine = StatoCAD.ImmagineDisegno.copy();
            const bool aggiornabile = ListaVisualizzazioneAggiornabile();
            CalcolaEstensioneTotale();
            EXPECT_TRUE(StessiBit(aperta, EstensioneDisegno()))
                << Descritta(aperta) << "/ " << Descritta(EstensioneDisegno());
            // The image, 40 by 20 pixels of 2.5 units from (300, -200), is inside.
            if (conImmagine) {
                EXPECT_GE(aperta[3], 400);
                EXPECT_LE(aperta[1], -200);
            }
            // A drawing of one point has no size to fit: it stays at the view the reader's
            // extents give.
            if (std::string(d.Nome) == "un punto" && !conImmagine)
                continue;
            EXPECT_TRUE(aggiornabile);
            EXPECT_TRUE(immagine == RigeneraVista().Immagine);
            EXPECT_TRUE(EseguiZoomEstensioneTutto(false, true));
            EXPECT_EQ(VistaCorrente(), vista);
        }
    }
    StatoCAD.ListaImmagini.clear();
}

// Point marks sized in pixels, texts with their point's mark and circles large enough that
// their chords depend on the scale: the picture opened is the one recorded again at zoom
// all's view, and the first change of a line is painted again only where it lies.
TEST_F(AperturaFinestraTest, PrimaModificaDopoLAperturaDipintaInParte) {
    FileIni ini(Cartella + "CAD.INI");
    ini.ScriviIntero("PUNTO", "Tipo", 3);
    ini.ScriviReale("PUNTO", "Scala", 6);
    ini.ScriviIntero("PUNTOTESTI", "Disegnare", 1);
    Avvia();
    const QString tabelle = "0|SECTION|2|TABLES|0|TABLE|2|STYLE|70|1|0|STYLE|2|FORMA|70|0|40|0.0|"
                            "41|1.0|3|txt|0|ENDTAB|0|ENDSEC|";
    QString entita = "0|LINE|8|0|10|0|20|0|11|400|21|300|0|LINE|8|0|62|1|10|20|20|280|11|120|21|"
                     "180|0|CIRCLE|8|0|10|200|20|150|40|140|0|ARC|8|0|10|100|20|100|40|90|50|10|"
                     "51|300|0|TEXT|8|0|7|FORMA|10|250|20|40|40|6|1|P7 q=12.5";
    for (int n = 0; n < 12; ++n)
        entita += QString("|0|POINT|8|0|10|%1|20|%2|30|0").arg(30 * n + 7).arg(17 * n + 50);
    const QString file = ScriviDXF("modifica.dxf", entita, tabelle);
    CaricaFileDisegno(file, true);
    ASSERT_EQ(StatoCAD.FileDisegno, file);
    ASSERT_EQ(StatoCAD.ScalaPunto, 6);
    QApplication::processEvents();
    const QImage aperta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(aperta == RigeneraVista().Immagine);

    CaricaFileDisegno(file, true);
    QApplication::processEvents();
    EXPECT_TRUE(StatoCAD.ImmagineDisegno == aperta);
    ASSERT_TRUE(ListaVisualizzazioneAggiornabile());

    // The red line, the second record, is moved.
    ASSERT_EQ(StatoCAD.ListaEntita[1]->Tipo, 'L');
    StatoCAD.ListaEntita[1]->X2 = 160;
    StatoCAD.ListaEntita[1]->Y2 = 120;
    std::vector<Cambiamento> cambiamenti(StatoCAD.ListaEntita.size(), Cambiamento::Nessuno);
    cambiamenti[1] = Cambiamento::Modificato;
    SegnalaEntitaModificate();
    AggiornaListaVisualizzazione(cambiamenti);
    EXPECT_TRUE(RidisegnaAggiornamento());
    const QImage dipinta = StatoCAD.ImmagineDisegno.copy();
    EXPECT_TRUE(dipinta == RigeneraVista().Immagine);
}

// A file of one point, an empty one and one that cannot be read give the messages and views
// they always gave: the point's drawing has no size to fit and stays at the scale its extents
// fit; the empty drawing shows the default extents, a thousand units, with zoom all's margin;
// the broken file leaves the view as it was.
TEST_F(AperturaFinestraTest, PuntoSoloDisegnoVuotoEFileGuasto) {
    Avvia();
    const auto ultime = [this](qsizetype n) { return Righe().mid(Righe().size() - n); };

    const double scalaPrima = StatoCAD.ScalaVista;
    ASSERT_GT(scalaPrima, 0);
    CaricaFileDisegno(ScriviDXF("punto.dxf", "0|POINT|8|0|10|4|20|5|30|6"), true);
    EXPECT_EQ(ultime(2),
              QStringList({"DXF caricato correttamente", "Il disegno non ha estensione"}));
    const VistaAperta punto = VistaCorrente();
    AdattaScalaEstensione(true);
    EXPECT_EQ(VistaCorrente(), punto);
    // A drawing of one point keeps a scale to draw and zoom with, its point two pixels in from
    // the image's lower left corner.
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scalaPrima);
    EXPECT_EQ(ConvertiXSchermo(4), 2);
    EXPECT_EQ(ConvertiYSchermo(5), StatoCAD.AltezzaVista - 3);

    CaricaFileDisegno(ScriviTesto("vuoto.dxf", "0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF|"), true);
    EXPECT_EQ(ultime(3),
              QStringList({"DXF caricato correttamente",
                           "Nessuna entita' nel disegno. Valori di default per lo Zoom tutto",
                           "Zoom tutto"}));
    const double w = StatoCAD.ImmagineDisegno.width(), h = StatoCAD.AltezzaVista;
    const double scala = std::max(1040 / w, 1040 / h);
    EXPECT_DOUBLE_EQ(StatoCAD.ScalaVista, scala);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaX, 500 - scala * w / 2);
    EXPECT_DOUBLE_EQ(StatoCAD.OrigineVistaY, 500 - scala * h / 2);
    EXPECT_EQ(StatoCAD.EstensioneMaxX, 1000);

    const VistaAperta vuoto = VistaCorrente();
    const QStringList prima = Righe();
    RispondiAlMessaggio(IDOK);
    CaricaFileDisegno(ScriviDXF("rotto.dxf", "0|LINE|8|0|10|x"), true);
    EXPECT_EQ(VistaCorrente(), vuoto);
    EXPECT_FALSE(Righe().mid(prima.size()).contains("DXF caricato correttamente"));
}

// A drawing opened in place of one of about its size records its display list in the room the
// other's list leaves: the list and the picture are those a regeneration gives, and the list is
// one a command may bring up to date.
TEST_F(AperturaFinestraTest, AperturaNelPostoDellaListaDelDisegnoPrecedente) {
    Avvia();
    const auto linee = [this](const QString& nome, int colore, double passo) {
        QString entita = "0|LINE|8|0|10|0|20|0|30|0|11|1|21|1|31|0";
        for (int n = 1; n < 60000; ++n)
            entita += QString("|0|LINE|8|0|62|%1|10|%2|20|0|30|0|11|%2|21|%3|31|0")
                          .arg(n % 7 + 1)
                          .arg(n * passo)
                          .arg(colore + n % 5);
        return ScriviDXF(nome, entita);
    };
    CaricaFileDisegno(linee("prima.dxf", 3, 0.5), true);
    ASSERT_EQ(StatoCAD.ContatoreEntita, 60000);
    const RFRigen* posto = StatoCAD.ListaRigenera.data();
    const QString seconda = linee("seconda.dxf", 20, 0.25);
    CaricaFileDisegno(seconda, true);
    ASSERT_EQ(StatoCAD.FileDisegno, seconda);
    ASSERT_EQ(StatoCAD.ListaRigenera.data(), posto);
    QApplication::processEvents();
    EXPECT_TRUE(ListaVisualizzazioneAggiornabile());
    const QImage aperta = StatoCAD.ImmagineDisegno.copy();
    std::vector<std::array<double, 4>> registrata;
    for (const RFRigen& e : StatoCAD.ListaRigenera)
        registrata.push_back({e.X1, e.Y1, e.X2, e.Y2});
    const Regenerato riferimento = RigeneraVista();
    EXPECT_TRUE(aperta == riferimento.Immagine);
    ASSERT_EQ(registrata.size(), riferimento.Lista.size());
    for (size_t i = 0; i < registrata.size(); ++i) {
        const RFRigen& r = riferimento.Lista[i];
        ASSERT_EQ(registrata[i], (std::array<double, 4>{r.X1, r.Y1, r.X2, r.Y2})) << i;
    }
}
