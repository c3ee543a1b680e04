// "RUOTA ORIZZONTALE" and "RUOTA VERTICALE" through the real main window: two clicks, the
// drawing turned about the first, and the three answers of the offer that follows (a new job
// read back with python3-dbfread, the drawing kept turned, the turn taken back).
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "foundation/CADZoom.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/LavoroSulDisegno.h"
#include "support/LettoreDbf.h"
#include "support/TabelleLavoro.h"
#include "survey/contours/VELRuotaPiano.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace {

using std::numbers::pi;

// Node and end snap: the clicks take the points and line ends exactly.
constexpr qint16 SnapNodoEFine = 1 | 2;

class RuotaPianoTest : public TestLavoroSulDisegno {
  protected:
    // A line from the origin, `gradi` counter-clockwise from east, 20 long.
    static void LineaA(double gradi, int layer = 0) {
        const double a = gradi * pi / 180;
        CreaEntitaLinea(0, 0, 0, 20 * std::cos(a), 20 * std::sin(a), 0, {.Layer = layer});
    }

    // The command from its menu item, P1 at the origin and P2 at the end of line `riga`,
    // the offer answered.
    void Ruota(const char* voce, int riga, int risposta, std::optional<int> seconda = {},
               std::optional<int> terza = {}) {
        StatoCAD.ScalaVista = 0.5;
        StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
        StatoCAD.ModiOsnap = SnapNodoEFine;
        Menu(voce);
        Clic(0, 0);
        Ui.Risposte.enqueue(risposta);
        if (seconda)
            Ui.Risposte.enqueue(*seconda);
        if (terza)
            Ui.Risposte.enqueue(*terza);
        const InfoEntita& l = *StatoCAD.ListaEntita[riga];
        Clic(l.X2, l.Y2);
    }
};

} // namespace

// The turn never exceeds a quarter turn: P1P2 ends pointing east or west (horizontal) or
// north or south (vertical).
TEST(RotazionePiano, AngoliDiRotazione) {
    const struct {
        int codice;
        double direzione, attesa; // degrees
    } casi[] = {
        {ComandoRuotaOrizzontale, 30, -30},  {ComandoRuotaOrizzontale, 120, 60},
        {ComandoRuotaOrizzontale, 0, 0},     {ComandoRuotaOrizzontale, 90, 90},
        {ComandoRuotaOrizzontale, 269, -89}, {ComandoRuotaOrizzontale, 300, 60},
        {ComandoRuotaOrizzontale, -60, 60},  {ComandoRuotaVerticale, 120, -30},
        {ComandoRuotaVerticale, 30, 60},     {ComandoRuotaVerticale, 180, 90},
        {ComandoRuotaVerticale, 300, -30},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(AngoloRotazionePiano(c.codice, c.direzione * pi / 180) * 180 / pi, c.attesa,
                    1e-9)
            << c.codice << " " << c.direzione;
}

// No keeps the drawing turned: the 30 degree line ends on the East axis, the 120 degree one
// on the West axis; the line on a frozen layer stays where it was.
TEST_F(RuotaPianoTest, NoLasciaIlDisegnoRuotatoTranneICongelati) {
    LineaA(30);
    LineaA(70, 0);
    StatoCAD.ListaEntita[1]->Nascosto = 1;
    Ruota("RUOTAORIZZONTALE1", 0, IDNO);
    EXPECT_EQ(StatoComando.Comando, 0);
    const InfoEntita& l = *StatoCAD.ListaEntita[0];
    EXPECT_NEAR(l.X2, 20, 1e-6);
    EXPECT_NEAR(l.Y2, 0, 1e-6);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->X2, 20 * std::cos(70 * pi / 180), 1e-9);
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Attenzione");
    EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith("La planimetria è stata ruotata"));

    // The turn is the newest operation, under its own name: undone, the drawing and the
    // view come back as they were before it, the zoom that showed the turned drawing too.
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Ruota orizzontale)");
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    AnnullaUltimaOperazione();
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni - 1);
    // The turned record came back from the log, at the end of the list.
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->X2, 20 * std::cos(pi / 6), 1e-9);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->Y2, 10, 1e-9);
    EXPECT_EQ(StatoCAD.ScalaVista, 0.5);
    EXPECT_EQ(StatoCAD.OrigineVistaX, 0);
    LineaA(120);
    Ruota("RUOTAORIZZONTALE1", 2, IDNO);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->X2, -20, 1e-6);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->Y2, 0, 1e-6);

    LineaA(120);
    Ruota("RUOTAVERTICALE1", 3, IDNO);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->X2, 0, 1e-6);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->Y2, 20, 1e-6);
}

// A second click on the first point is refused and the command waits for another; the right
// button leaves it.
TEST_F(RuotaPianoTest, PuntiCoincidentiEAnnullamento) {
    LineaA(30);
    Menu("RUOTAORIZZONTALE1");
    EXPECT_EQ(Ui.Righe.last(), "RUOTA ORIZZONTALE: Selezionare il primo punto");
    Clic(0, 0);
    Clic(0, 0);
    EXPECT_EQ(Testi().last(), "Attenzione: i 2 punti coincidono");
    EXPECT_EQ(Ui.Righe.last(), "Reinserire il secondo punto:");
    EXPECT_EQ(StatoComando.Comando, ComandoRuotaOrizzontale);
    EXPECT_EQ(StatoComando.Passo, 1);
    Clic(5, 5, Qt::RightButton);
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2, 10, 1e-9);
}

// Both points typed on the command line, as a surveyor gives them: a text that is no point is
// told and asked again, a second point on the first is refused; the turn is the clicks'. The
// question says what each button does: No keeps the turned drawing, Annulla takes the turn back.
TEST_F(RuotaPianoTest, IPuntiDigitatiRuotanoComeIClic) {
    LineaA(30);
    Menu("RUOTAORIZZONTALE1");
    Digita("0,0");
    EXPECT_EQ(StatoComando.Passo, 1);
    EXPECT_EQ(Ui.Righe.last(), "Inserire il secondo punto");
    Digita("a,b");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Passo, 1);
    Digita("0,0");
    EXPECT_EQ(Testi().last(), "Attenzione: i 2 punti coincidono");
    Ui.Risposte.enqueue(IDNO);
    Digita(QString("%1,%2").arg(20 * std::cos(pi / 6), 0, 'f', 9).arg(10.0, 0, 'f', 9));
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->X2, 20, 1e-6);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2, 0, 1e-6);
    const QString domanda = Ui.Messaggi.last().Testo;
    EXPECT_TRUE(domanda.contains("NO per lasciare la planimetria ruotata senza salvare i punti"))
        << domanda.toStdString();
    EXPECT_TRUE(domanda.contains("ANNULLA per annullare la rotazione e ripristinare la grafica"))
        << domanda.toStdString();
    EXPECT_FALSE(domanda.contains("NO per annullare")) << domanda.toStdString();
}

// Cancel takes back the turn and its zoom, and nothing logged before them; also when the zoom
// logged nothing (a drawing of one point has no size to fit).
TEST_F(RuotaPianoTest, AnnullaRipristinaSoloRotazioneEZoom) {
    const int prima = ++StatoCAD.IdOperazioneAnnulla;
    CreaEntitaLinea(0, 0, 0, 10, 0, 0, {.CodiceComando = 1, .IdOperazione = prima});
    LineaA(30);
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Ruota("RUOTAORIZZONTALE1", 1, IDCANCEL);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->X2, 20 * std::cos(pi / 6), 1e-9);
    EXPECT_NEAR(StatoCAD.ListaEntita[1]->Y2, 10, 1e-9);
    EXPECT_EQ(StatoCAD.ScalaVista, 0.5);
    EXPECT_EQ(StatoCAD.OrigineVistaX, 0);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);
}

TEST_F(RuotaPianoTest, AnnullaSenzaZoomRegistratoLasciaLeOperazioniPrecedenti) {
    // One point: zoom all finds no size to fit and logs nothing.
    AggiungiPunto(20 * std::cos(pi / 6), 20 * std::sin(pi / 6), 0, {});
    EseguiZoomIn();
    const size_t operazioni = StatoCAD.ListaOperazioniAnnulla.size();
    Ruota("RUOTAORIZZONTALE1", 0, IDCANCEL);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), operazioni);
    EXPECT_EQ(StatoCAD.ScalaVista, 0.5);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->X1, 20 * std::cos(pi / 6), 1e-9);
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y1, 10, 1e-9);
}

// Yes: the turned points go into the new job NUOVO1 (its points table read by dbfread); No to
// making it current brings the previous job back, in the settings too.
TEST_F(RuotaPianoTest, SiSalvaIPuntiRuotatiSuUnNuovoLavoro) {
    LineaA(30);
    // A point with a text beside it, 20 along the line.
    AggiungiPunto(20 * std::cos(pi / 6), 20 * std::sin(pi / 6), 3, {});
    AggiungiTesto("7", 0, {17.5, 10.2, 0}, {17.5, 10.2, 0}, 0, 1, {});
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "nuovo1.vew");
    Ruota("RUOTAORIZZONTALE1", 0, IDYES, IDNO);
    ASSERT_FALSE(Ui.FileChiesti.isEmpty());
    EXPECT_EQ(Ui.FileChiesti.last().value(0), "Scegli lavoro");
    EXPECT_EQ(Testi().last(), "Impostare come corrente il lavoro: NUOVO1?");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_EQ(ZovIni::Lavoro.Valore(), "CAVA");
    const auto punti = RecordDaFuori(GlobaliLavoro.CartellaLavori + "NUOVO1.vew");
    ASSERT_EQ(punti.size(), 1);
    EXPECT_FALSE(punti[0]["NUM"].trimmed().isEmpty());
    EXPECT_NEAR(punti[0]["EST"].toDouble(), 20, 1e-3);
    EXPECT_NEAR(punti[0]["NORD"].toDouble(), 0, 1e-3);
}

// Yes, the save failing at each of its file steps in the jobs folder in turn, CAVA opened again
// after each: the new job's tables and its record in the jobs archive are all there or none,
// never a job listed empty; CAVA stays byte for byte.
TEST_F(RuotaPianoTest, SiUnGuastoAOgniPassoLasciaIlNuovoLavoroAssenteOIntero) {
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    const QMap<QString, QByteArray> dopo = GuastoAOgniPasso("CAVA", [this] {
        Svuota();
        LineaA(30);
        AggiungiPunto(20 * std::cos(pi / 6), 20 * std::sin(pi / 6), 3, {});
        AggiungiTesto("7", 0, {17.5, 10.2, 0}, {17.5, 10.2, 0}, 0, 1, {});
        Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "nuovo1.vew");
        Ui.Risposte.clear();
        Ruota("RUOTAORIZZONTALE1", 0, IDYES, IDNO);
        return QFile::exists(GlobaliLavoro.CartellaLavori + "NUOVO1.VEW");
    });
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"DTMWORK.DBW", "NUOVO1.VEW", "NUOVO1.vec", "NUOVO1.vef", "NUOVO1.veg",
                           "NUOVO1.vep", "NUOVO1.vet"}));
    const auto punti = RecordDaFuori(GlobaliLavoro.CartellaLavori + "NUOVO1.VEW");
    ASSERT_EQ(punti.size(), 1);
    EXPECT_NEAR(punti[0]["EST"].toDouble(), 20, 1e-3);
    EXPECT_NEAR(punti[0]["NORD"].toDouble(), 0, 1e-3);
    EXPECT_EQ(LeggiNomiModelliArchivio("NUOVO1").value("QUOTA1"), "QUOTA1");
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
}

// Yes with the jobs archive out of reach: the message, no job, the drawing stays turned.
TEST_F(RuotaPianoTest, ArchivioDeiLavoriInaccessibile) {
    LineaA(30);
    ASSERT_TRUE(QFile::remove(ArchivioLavori()));
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "nuovo1.vew");
    Ruota("RUOTAORIZZONTALE1", 0, IDYES);
    EXPECT_EQ(Testi().last(), "Attenzione: impossibile accedere all'archivio dei lavori (3)");
    EXPECT_FALSE(QFile::exists(GlobaliLavoro.CartellaLavori + "NUOVO1.vew"));
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2, 0, 1e-6);
}

// Yes with a job name the job store refuses (a job of that name exists): its message, no job
// made, the drawing stays turned. Yes with a stray triangles table of the new job's name held
// by another program: the points are read, but the job cannot be put in place; its reason is
// told, nothing is listed or left of the job, no question follows, the drawing stays turned.
TEST_F(RuotaPianoTest, NuovoLavoroRifiutatoOBloccato) {
    LineaA(30);
    AggiungiPunto(20 * std::cos(pi / 6), 20 * std::sin(pi / 6), 3, {});
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "cava.vew");
    Ruota("RUOTAORIZZONTALE1", 0, IDYES, IDOK);
    EXPECT_TRUE(Testi().last().startsWith("Esiste già un lavoro col nome CAVA"))
        << Testi().last().toStdString();
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2, 0, 1e-6);

    LineaA(30);
    const QString estraneo = GlobaliLavoro.CartellaLavori + "NUOVO1.vet";
    ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", estraneo), 0);
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    Tabella altrui;
    ASSERT_TRUE(altrui.Apri(estraneo));
    Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "nuovo1.vew");
    Ruota("RUOTAORIZZONTALE1", 2, IDYES, IDOK);
    altrui.Chiudi();
    EXPECT_TRUE(Testi().last().contains("NUOVO1.vet")) << Testi().last().toStdString();
    EXPECT_FALSE(Testi().contains("Impostare come corrente il lavoro: NUOVO1?"));
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CAVA");
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
    EXPECT_EQ(
        QDir(GlobaliLavoro.CartellaLavori).entryList({"*NUOVO1*"}, QDir::Files | QDir::Hidden),
        QStringList{"NUOVO1.vet"});
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->Y2, 0, 1e-6);
}
