// The scratch files and folders of the commands that make them (FunzioniDBase.h names them
// all): a command run whole leaves none of them, in the temporary folder or in the jobs folder
// (which holds the job's tables); stopped as a kill stops the program at each of its file steps,
// in any folder, it may leave some, and the next opening of the job takes them all away.
#include "platform/FileIni.h"
#include "support/TabelleLavoro.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELVerificaLavori.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/sections/creators/VELSezioniCreaGriglia.h"
#include "survey/volumes/VELVolumiCalcola.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

class AppoggiDelProgramma : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        ASSERT_TRUE(QDir().mkpath(Rilievi()));
        // A square of 20 m cut in two, with a triangle of no area along a side, and the points
        // of a grid 5 m apart inside it.
        Punti({{"P1", 0, 0, {100}},
               {"P2", 20, 0, {101}},
               {"P3", 20, 20, {102}},
               {"P4", 0, 20, {103}},
               {"P5", 10, 0, {100.5}}});
        Linee({{"P1", "P5", "C"},
               {"P5", "P2", "C"},
               {"P3", "P2", "C"},
               {"P3", "P4", "C"},
               {"P4", "P1", "C"}});
        const auto triangolo = [](const PuntoProva& a, const PuntoProva& b, const PuntoProva& c) {
            ITri t;
            t.VERTICE_A = a.Num, t.XA = a.Est, t.YA = a.Nord, t.ZA = a.Quote[0];
            t.VERTICE_B = b.Num, t.XB = b.Est, t.YB = b.Nord, t.ZB = b.Quote[0];
            t.VERTICE_C = c.Num, t.XC = c.Est, t.YC = c.Nord, t.ZC = c.Quote[0];
            t.QUOTA = "QUOTA1";
            return t;
        };
        const PuntoProva p1{"P1", 0, 0, {100}}, p2{"P2", 20, 0, {101}}, p3{"P3", 20, 20, {102}},
            p4{"P4", 0, 20, {103}}, p5{"P5", 10, 0, {100.5}};
        TriangoliCompleti({triangolo(p1, p2, p3), triangolo(p1, p3, p4), triangolo(p1, p5, p2)});
        FileIni ini(FileImpostazioniRilievo());
        ini.ScriviTesto("ELABORA_TRIANGOLI", "Optimizer", "1");
        QFile file(Rilievi() + "punti.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i < 4; ++i)
            for (int j = 1; j < 4; ++j)
                file.write(QStringLiteral("G%1%2,%3,%4,%5,N\n")
                               .arg(i)
                               .arg(j)
                               .arg(i * 5)
                               .arg(j * 5)
                               .arg(100 + i + j)
                               .toLatin1());
    }

    QString Rilievi() const { return CartellaProgramma + "Rilievi/"; }

    // What a folder holds, hidden files and folders (with what they hold) too, but the mark a
    // running program keeps in the temporary folder (and the lock earlier versions kept).
    static QStringList Elenco(const QString& cartella) {
        QStringList voci;
        const QDir dir(cartella);
        for (const QFileInfo& voce : dir.entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            if (voce.fileName().startsWith(".zov") && voce.fileName().endsWith(".lck"))
                continue;
            voci << voce.fileName();
            if (voce.isDir())
                for (const QString& dentro : Elenco(voce.filePath()))
                    voci << voce.fileName() + '/' + dentro;
        }
        return voci;
    }

    // The temporary folder and the jobs folder as a test put them.
    struct Stato {
        QMap<QString, QByteArray> Lavori;
        QStringList Temporanea;
    };
    Stato Fotografa() const {
        return {ContenutoCartella(GlobaliLavoro.CartellaLavori),
                Elenco(StatoCAD.CartellaTemporanea)};
    }
    void Ripristina(const Stato& stato) const {
        RipristinaCartella(GlobaliLavoro.CartellaLavori, stato.Lavori);
        for (const QString& voce : Elenco(StatoCAD.CartellaTemporanea)) {
            const QString percorso = StatoCAD.CartellaTemporanea + voce;
            if (!stato.Temporanea.contains(voce))
                QFileInfo(percorso).isDir() ? QDir(percorso).removeRecursively()
                                            : QFile::remove(percorso);
        }
    }

    // No scratch in either folder: the temporary folder as before, no temporary, record or
    // announcement of ours beside the job's tables.
    void NienteAvanzi(const Stato& prima, const std::string& dove) const {
        EXPECT_EQ(Elenco(StatoCAD.CartellaTemporanea), prima.Temporanea) << dove;
        for (const QString& nome : Elenco(GlobaliLavoro.CartellaLavori))
            EXPECT_TRUE(DestinazioneTemporaneo(nome).isEmpty() && !nome.endsWith(".jnl") &&
                        !nome.endsWith(".opr") && !nome.endsWith(".nuovi"))
                << dove << ": " << nome.toStdString();
    }
};

} // namespace

TEST_F(AppoggiDelProgramma, NessunoRestaDopoIlComandoNeDopoLaRiaperturaDiUnoInterrotto) {
    struct Comando {
        const char* Nome;
        int Risposte; // Sì to the questions it asks
        std::function<void()> Esegui;
    };
    const Comando comandi[] = {
        {"importazione ASCII in un nuovo modello", 0,
         [&] {
             RichiestaInputAscii richiesta;
             richiesta.Codice = 2;
             richiesta.Cartella = Rilievi();
             richiesta.File = "punti.txt";
             ImportaNeiPunti(richiesta, ImportaFileAscii);
         }},
        {"elaborazione dei triangoli con l'ottimizzazione", 1, [] { EseguiTriangolazione(-2); }},
        {"sezioni a griglia", 0,
         [] {
             ScelteSezioniGriglia scelte;
             scelte.EqDistOriz = scelte.EqDistVert = 5;
             EseguiSezioniGriglia(scelte);
         }},
        {"modello aggiunto e tolto", 0,
         [] {
             Tabella punti;
             punti.Apri(File(".vew"));
             AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta);
             EliminaModelloPunti(punti, "CAVA", "QUOTA2");
             punti.Chiudi();
         }},
        {"triangoli di area zero eliminati", 0, [] { EliminaTriangoliAreaZero(); }},
        {"tabella ristrutturata", 0,
         [] { RistrutturaTabella(File(".vet"), "TRIANGOLI", "Triangoli", false); }},
        {"lavoro verificato", 0,
         [] {
             QString rapporto;
             AggiornaStrutturaLavoro("CAVA", 1, rapporto);
         }},
        {"copie dell'editor dei triangoli, prese e lasciate", 0,
         [] {
             CopiaSicurezzaEditor copia;
             copia.SoloEstensioni = {"vet"};
             copia.Cartella = FileAppoggio("TFinEditaInputTriangoli") + '/';
             if (PrendiCopiaSicurezzaEditor(copia))
                 EliminaCopiaSicurezzaEditor(copia);
         }},
    };
    ImpostaSincronizzazione(false);
    const Stato prima = Fotografa();
    for (const Comando& comando : comandi) {
        SCOPED_TRACE(comando.Nome);
        const auto esegui = [&](int passo) {
            Ui.Risposte.clear();
            for (int k = 0; k < comando.Risposte; ++k)
                Ui.Risposte.enqueue(IDYES);
            return EseguiInFiglio([&] {
                ProgrammaGuasto(passo, ModoGuasto::Uscita);
                comando.Esegui();
            });
        };
        Ripristina(prima);
        ASSERT_EQ(esegui(0), 0);
        NienteAvanzi(prima, "intero");
        int passo = 1;
        for (;; ++passo) {
            ASSERT_LT(passo, 200);
            Ripristina(prima);
            const int esito = esegui(passo);
            if (esito == 0)
                break;
            ASSERT_EQ(esito, CodiceUscitaGuasto) << passo;
            Ui.Messaggi.clear();
            ASSERT_TRUE(RecuperaLavoro("CAVA")) << passo;
            NienteAvanzi(prima, "riaperto dopo il passo " + std::to_string(passo));
        }
        EXPECT_GT(passo, 1);
    }
    ImpostaSincronizzazione(true);
}
