// "Cont&rolla Entità..." through the "&Modifica" item of the real main window: small drawings
// with one fault each, the report's lines and totals, what is repaired and removed under each
// preset, the check without dialog, the report that changes nothing, and one undo read back by
// python3-ezdxf.
#include "cad/files/CADDXF.h"
#include "cad/tools/TFinTipoControllo.h"
#include "foundation/CADControlloDisegno.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADStiliTesto.h"
#include "foundation/Messaggi.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Line type and colour follow the layer, so a record built here gives the check nothing to report
// on them unless the test spoils a field afterwards.
std::unique_ptr<InfoEntita> Record(char ruolo, char tipo, qint64 handle) {
    auto r = std::make_unique<InfoEntita>();
    r->Ruolo = ruolo;
    r->Tipo = tipo;
    r->Handle = handle;
    r->TipoLinea = TipoLineaDaLayer;
    r->Colore = ColoreDaLayer;
    return r;
}

// Drawings are built by pushing records straight into StatoCAD.ListaEntita, which lets in faults
// such as a zero handle or a layer that does not exist. The check is then run from the menu, its
// report caught from the message box, and the list, the handles or the saved file compared.
class ControllaEntitaTest : public TestModificaSulDisegno {
  protected:
    // Role 'E' is the head of an entity and 'C' a record belonging to the head before it, such as
    // a vertex. Only heads raise ContatoreEntita, the figure the report gives as checked. The list
    // owns the record through a pointer, so the returned reference survives later insertions but
    // not the record's removal.
    static InfoEntita& Aggiungi(char ruolo, char tipo, qint64 handle) {
        StatoCAD.ListaEntita.push_back(Record(ruolo, tipo, handle));
        if (ruolo == 'E')
            ++StatoCAD.ContatoreEntita;
        return *StatoCAD.ListaEntita.back();
    }
    // The start stays at the origin, so x2 = 0 makes a line with coinciding ends, the fault used
    // most here. A handle of 0 counts as missing.
    static InfoEntita& Linea(qint64 handle, double x2 = 10) {
        InfoEntita& l = Aggiungi('E', 'L', handle);
        l.X2 = x2;
        return l;
    }

    // Chooses preset `voce` (custom boxes given by `caselle`) and runs the check; returns
    // the report.
    QString Controlla(int voce, const std::vector<const char*>& caselle = {}) {
        // The handlers are set up ahead of the action that opens the window they answer: the
        // dialog's before the menu item, the message box's before OK is clicked.
        QuandoAperto<TFinTipoControllo>([voce, caselle](TFinTipoControllo& d) {
            // The first preset must be ticked at each opening, even when an earlier run chose
            // another one.
            EXPECT_TRUE(d.Tipo[0]->isChecked());
            d.Tipo[static_cast<size_t>(voce)]->click();
            for (const char* nome : caselle)
                d.findChild<QCheckBox*>(nome)->setChecked(true);
            RispondiAlMessaggio(IDOK, &Rapporto);
            d.OkButton->click();
        });
        Menu("ModificaControllaEntita");
        return Rapporto;
    }

    // Handles of heads and of dependent records alike, in list order.
    static std::vector<qint64> Gestori() {
        std::vector<qint64> gestori;
        for (const auto& r : StatoCAD.ListaEntita)
            gestori.push_back(r->Handle);
        return gestori;
    }

    // The exact tail of the report. Found and corrected are separate figures, and the removed
    // total counts entities, so one with two faults adds 2 to the faults but 1 here.
    static QString Totali(int errori, int corretti, int imperfezioni, int corrette, int eliminate) {
        return QStringLiteral("\n\nTotale errori: %1 (corretti: %2)\nTotale imperfezioni: %3 "
                              "(corrette: %4)\nTotale entita' eliminate: %5")
            .arg(errori)
            .arg(corretti)
            .arg(imperfezioni)
            .arg(corrette)
            .arg(eliminate);
    }

    // Writes the current drawing to its own file in the test folder and returns what the script
    // reads from it, so that two states of a drawing can be compared as whole JSON objects.
    QJsonObject Letto(const QString& nome) {
        const QString file = Cartella + nome;
        QString errore;
        EXPECT_TRUE(ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore))
            << errore.toStdString();
        const QByteArray uscita = EseguiScriptDati("gestori_ezdxf.py", {file});
        EXPECT_FALSE(uscita.startsWith("ERRORE")) << uscita.toStdString();
        return QJsonDocument::fromJson(uscita).object();
    }

    // Static, so the lambda in Controlla can reach it without capturing the fixture. It is not
    // emptied between runs: without a new message the previous report would remain.
    static inline QString Rapporto;
};

struct CasoControllo {
    const char* Nome;
    // Not a plain function pointer, because one of the cases captures the number of line types.
    std::function<void()> Disegno;
    int Voce;
    std::vector<const char*> Righe; // the finding lines, in order
    QString Totali;
    std::vector<char> Restano;        // kind letters left, in order
    // Left empty, the handles are not compared.
    std::vector<qint64> Gestori = {}; // handles left, in order, when given
};

} // namespace

TEST_F(ControllaEntitaTest, UnDifettoPerDisegno) {
    // Read from the drawing, so the rounding case stays on the edge of the list however many line
    // types there are.
    const int tipiLinea = static_cast<int>(StatoCAD.ListaTipiLinea.size());
    const std::vector<CasoControllo> casi = {
        {"arco di raggio e ampiezza nulli",
         [] {
             Linea(1);
             InfoEntita& a = Aggiungi('E', 'A', 2);
             // Equal angles give no sweep, and the radius is left at zero. One record therefore
             // yields two findings but a single removal.
             a.Angolo1 = a.Angolo2 = 1;
         },
         0,
         {"Imperfezione: Arco con raggio uguale a zero alla posizione 1  ->  CORRETTO!",
          "Imperfezione: Arco con ampiezza uguale a zero o angolo giro alla posizione 1  ->  "
          "CORRETTO!"},
         Totali(0, 0, 2, 2, 1),
         {'L'}},
        {"polilinea di una testa e un vertice",
         [] {
             // A head with one vertex is removed together with that vertex: two records go, yet
             // the total counts one entity. The line after it must survive.
             Aggiungi('E', 'O', 1);
             Aggiungi('C', 'O', 2);
             Linea(3);
         },
         1,
         {"Errore: Polilinea con meno di 2 vertici alla posizione 0  ->  CORRETTO!"},
         Totali(1, 1, 0, 0, 1),
         {'L'}},
        {"polilinea in fondo alla lista",
         [] {
             Linea(1);
             // The next record is already another head, so this polyline has no vertices at all.
             // Positions in the report count records from 0, hence 1.
             Aggiungi('E', 'O', 2);
             Aggiungi('E', 'X', 3);
         },
         1,
         {"Errore: Polilinea senza vertici alla posizione 1  ->  CORRETTO!"},
         Totali(1, 1, 0, 0, 1),
         {'L', 'X'}},
        {"area di tipolinea 2.6 arrotondato",
         [tipiLinea] {
             // The value is rounded to an index. With 3 line types, 2.6 becomes 3, one past the
             // end, and is reported; 2.4 becomes 2, the last valid one, and is not. Only the area
             // at position 0 appears in the findings.
             for (double fattore : {tipiLinea - 0.4, tipiLinea - 0.6}) {
                 InfoEntita& area = Aggiungi('E', 'R', 0);
                 area.Fattore = fattore;
                 area.TipoLinea = -1;
                 for (int lato = 0; lato < 3; ++lato)
                     Aggiungi('C', 'R', 0);
             }
             // The records were added with handle 0. Numbering them here keeps missing handles out
             // of the report, so the line type is the only fault.
             qint64 gestore = 0;
             for (const auto& r : StatoCAD.ListaEntita)
                 r->Handle = ++gestore;
         },
         0,
         {"Errore: Area o faccia 3d con tipolinea non valido alla posizione 0  ->  CORRETTO!"},
         Totali(1, 1, 0, 0, 0),
         {'R', 'R', 'R', 'R', 'R', 'R', 'R', 'R'}},
        {"blocco con attributi e flag 0",
         [] {
             InfoEntita& k = Aggiungi('E', 'K', 1);
             k.Testo = "B";
             k.X2 = k.Y2 = k.Z2 = 1;
             // A dependent record after the block head is enough to make the flag wrong. The
             // repair is made in place, so both records stay and nothing counts as removed.
             InfoEntita& t = Aggiungi('C', 'T', 2);
             t.Misura = 1;
             t.Sottotipo = 5;
             t.TipoLinea = 0;
             t.Etichetta = QStringLiteral("NUM");
         },
         0,
         {"Errore: Flag di blocco con attributi errato alla posizione 0  ->  CORRETTO!"},
         Totali(1, 1, 0, 0, 0),
         {'K', 'T'}},
        {"entita' sconosciuta",
         [] {
             // An unknown kind cannot be repaired, only removed. With the null line gone too, the
             // list ends up empty, which is what the empty kinds list states.
             Aggiungi('E', 'Z', 1);
             Linea(2, 0);
         },
         0,
         {"Errore: Entita' sconosciuta alla posizione 0  ->  CORRETTO!",
          "Imperfezione: Linea con vertici coincidenti alla posizione 1  ->  CORRETTO!"},
         Totali(1, 1, 1, 1, 2),
         {}},
        {"disegno pulito", [] { Linea(1); }, 0, {}, Totali(0, 0, 0, 0, 0), {'L'}},
        // The removed first record takes the first new handle, past the last record's.
        {"difetti sulla prima e sull'ultima riga",
         [] {
             Linea(0, 0);
             Linea(2, 0);
             Linea(3).Layer = 7;
             Linea(0);
             // Handle 500 is above the counter, so new ones start at 501. That goes to the first
             // record, which is then removed; the fourth gets 502, leaving {3, 502}. The positions
             // reported are those before any removal: this line is still at 4.
             Linea(500, 0);
         },
         0,
         {"Imperfezione: Linea con vertici coincidenti alla posizione 0  ->  CORRETTO!",
          "Errore: Linea senza gestore alla posizione 0  ->  CORRETTO!",
          "Imperfezione: Linea con vertici coincidenti alla posizione 1  ->  CORRETTO!",
          "Errore: Linea con layer non valido alla posizione 2  ->  CORRETTO!",
          "Errore: Linea senza gestore alla posizione 3  ->  CORRETTO!",
          "Imperfezione: Linea con vertici coincidenti alla posizione 4  ->  CORRETTO!"},
         Totali(3, 3, 3, 3, 3),
         {'L', 'L'},
         {3, 502}},
        // A record already bearing the check's removal mark goes with the first change, even
        // when the walk met it before.
        {"record marcato prima del controllo",
         [] {
             // The marked line goes without a finding and without being counted: two records leave
             // the list, the report says one.
             Linea(1).MarcaSelezione = MarcaControllo;
             Linea(2);
             Linea(3, 0);
             Linea(4);
         },
         0,
         {"Imperfezione: Linea con vertici coincidenti alla posizione 2  ->  CORRETTO!"},
         Totali(0, 0, 1, 1, 1),
         {'L', 'L'},
         {2, 4}},
    };
    for (const CasoControllo& caso : casi) {
        Svuota();
        caso.Disegno();
        // Building records by hand does not move the handle counter, so it is set here, above the
        // small handles the cases use.
        StatoCAD.ContatoreHandle = 100;
        // Taken before the check, which may remove entities: the report gives how many were
        // examined, not how many are left.
        const int teste = StatoCAD.ContatoreEntita;
        const QString rapporto = Controlla(caso.Voce);
        const QStringList righe = rapporto.split('\n');
        ASSERT_GE(righe.size(), 2) << caso.Nome;
        EXPECT_EQ(righe[0], "Controllo disegno corrente:") << caso.Nome;
        EXPECT_EQ(righe[1], QStringLiteral("Entita' controllate: %1").arg(teste)) << caso.Nome;
        QString trovate;
        for (const char* riga : caso.Righe)
            trovate += QStringLiteral("\n   ") + QString::fromUtf8(riga);
        // The two heading lines and their line breaks are skipped and everything after them must
        // match exactly, so an extra finding fails the case just as a missing one does.
        EXPECT_EQ(rapporto.mid(righe[0].size() + righe[1].size() + 2), trovate + caso.Totali)
            << caso.Nome;
        std::vector<char> restano;
        for (const auto& r : StatoCAD.ListaEntita)
            restano.push_back(r->Tipo);
        EXPECT_EQ(restano, caso.Restano) << caso.Nome;
        if (!caso.Gestori.empty()) {
            EXPECT_EQ(Gestori(), caso.Gestori) << caso.Nome;
        }
    }
}

// "Nessuna correzione" reports every finding and changes nothing: no record, no handle, no
// undo step.
TEST_F(ControllaEntitaTest, NessunaCorrezioneSoloRapporto) {
    Svuota();
    // Two faults on one record: a layer that does not exist and no handle. They must come out as
    // two separate lines for position 0.
    Linea(0).Layer = 7;
    Linea(5, 0);
    StatoCAD.ContatoreHandle = 100;
    const size_t operazioni = Operazioni();
    // Preset 3 is the one that only reports. The findings carry no "CORRETTO!" and the corrected
    // and removed totals stay 0.
    const QString rapporto = Controlla(3);
    EXPECT_TRUE(
        rapporto.endsWith("\n   Errore: Linea con layer non valido alla posizione 0"
                          "\n   Errore: Linea senza gestore alla posizione 0"
                          "\n   Imperfezione: Linea con vertici coincidenti alla posizione 1" +
                          Totali(2, 0, 1, 0, 0)))
        << rapporto.toStdString();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_EQ(R(0).Layer, 7);
    EXPECT_EQ(Gestori(), std::vector<qint64>({0, 5}));
    EXPECT_EQ(Operazioni(), operazioni);
    // Running the report alone must not mark the drawing as changed.
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
}

// A style whose font is past the drawing's fonts is repaired with the font its file named, or
// with the one a new style takes when it named none, as reading the drawing would have chosen.
TEST_F(ControllaEntitaTest, StileConFonteFuoriElencoPrendeLaFontePredefinita) {
    struct Caso {
        const char* Nome;
        int Fonte;
        QString NomeFonte;
    };
    // Shape fonts are numbered from 0 and system fonts from -1 downwards. With 5 families the
    // valid values are -1 to -5, so -(5 + 2) = -7 lies past the end, just as forme + 1 and forme +
    // 3 do on the other side.
    const int forme = static_cast<int>(StatoCAD.ListaFonti.size());
    const int sistema = static_cast<int>(StatoCAD.FontiSistema.size());
    const Caso casi[] = {{"fonte di forma oltre l'elenco", forme + 3, {}},
                         {"fonte di sistema oltre l'elenco", -(sistema + 2), {}},
                         {"fonte nominata dal file", forme + 1, "romans.shx"}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        Svuota();
        Linea(1);
        StatoCAD.ContatoreHandle = 100;
        const int stile = AggiungiStileTesto("RILIEVO", 1, StatoCAD.ListaStili, 0, 1);
        StatoCAD.ListaStili[stile]->Fonte = caso.Fonte;
        StatoCAD.ListaStili[stile]->NomeFonte = caso.NomeFonte;
        // The expected font comes from the same functions that choose one elsewhere, so the test
        // holds whichever fonts the machine has.
        const int attesa = caso.NomeFonte.isEmpty() ? FontePredefinitaStile()
                                                    : RisolviFonteStile(caso.NomeFonte).Fonte;
        const QString rapporto = Controlla(0);
        EXPECT_TRUE(rapporto.contains("Errore: Stile testo \"RILIEVO\" con fonte non corretta"))
            << rapporto.toStdString();
        EXPECT_EQ(StatoCAD.ListaStili[stile]->Fonte, attesa);
        // Only the font number is repaired. The name read from the file is kept, even when another
        // font stands in for it.
        EXPECT_EQ(StatoCAD.ListaStili[stile]->NomeFonte, caso.NomeFonte);
        // What the new drawing's own style, made with the default font, draws with.
        if (caso.NomeFonte.isEmpty()) {
            EXPECT_EQ(StatoCAD.ListaStili[0]->Fonte, attesa);
        }
        // Not merely the first installed family, which the default font is not here.
        EXPECT_NE(attesa, -1);
        // Removed by hand so that the next case adds its own RILIEVO to a list without this one.
        StatoCAD.ListaStili.erase(StatoCAD.ListaStili.begin() + stile);
    }
}

// A report longer than a message box holds shows the findings that fit, how many more there
// are, and the totals; a short one is shown whole.
TEST_F(ControllaEntitaTest, RapportoLungoMostraITotali) {
    // Three findings fit in the message, sixty do not: one run for each form of the report.
    for (const int linee : {3, 60}) {
        Svuota();
        for (int i = 0; i < linee; ++i)
            Linea(100 + i, 0);
        // A single sound line closes the list. It accounts for the + 1 in the entities checked and
        // is the one record left at the end.
        Linea(99);
        StatoCAD.ContatoreHandle = 1000;
        const QString rapporto = Controlla(0);
        EXPECT_LE(rapporto.size(), LunghezzaMassimaMessaggio);
        EXPECT_TRUE(rapporto.startsWith(
            "Controllo disegno corrente:\nEntita' controllate: " + QString::number(linee + 1) +
            "\n\n   Imperfezione: Linea con vertici coincidenti "
            "alla posizione 0  ->  CORRETTO!"))
            << rapporto.toStdString();
        // The totals cover all the findings, including those cut from the text.
        EXPECT_TRUE(rapporto.endsWith(Totali(0, 0, linee, linee, linee))) << linee;
        const qsizetype mostrate = rapporto.count("Linea con vertici coincidenti");
        if (linee == 3) {
            EXPECT_EQ(mostrate, 3);
            EXPECT_FALSE(rapporto.contains("non mostrate"));
        } else {
            EXPECT_GT(mostrate, 5);
            // Shown and hidden lines must add up: with 20 of the 60 visible the note has to say
            // 40. It stands between the last whole finding and the totals.
            EXPECT_TRUE(rapporto.contains(
                QStringLiteral("  ->  CORRETTO!\n   ... (altre %1 righe non mostrate)\n\nTotale")
                    .arg(linee - mostrate)))
                << rapporto.toStdString();
        }
        // The faults that were not shown have been repaired as well, not just those listed.
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u);
    }
}

// CAD.INI [COMPATIBILITA] CheckEntOptHide = 1: no dialog, every repair, handles 1..n in list
// order.
TEST_F(ControllaEntitaTest, SenzaDialogoGestoriDaUno) {
    Svuota();
    Linea(40);
    // The head has handle 0, yet the totals below are all zero: in this mode a missing handle is
    // filled by the renumbering and not reported as an error.
    Aggiungi('E', 'O', 0);
    for (qint64 gestore : {7, 9, 11})
        Aggiungi('C', 'O', gestore);
    Linea(3);
    StatoCAD.ContatoreHandle = 100;
    // The setting must be in the file before the menu item runs. With no dialog to answer, only
    // the reply to the final message is prepared.
    FileIni(FileImpostazioniCAD()).ScriviIntero("COMPATIBILITA", "CheckEntOptHide", 1);
    RispondiAlMessaggio(IDOK, &Rapporto);
    Menu("ModificaControllaEntita");
    EXPECT_TRUE(Rapporto.endsWith(Totali(0, 0, 0, 0, 0))) << Rapporto.toStdString();
    // The handles 40, 0, 7, 9, 11, 3 become 1 to 6 by position, vertices included. The counter
    // drops from 100 to 7, the next free one.
    EXPECT_EQ(Gestori(), std::vector<qint64>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(StatoCAD.ContatoreHandle, 7);
}

// A drawing with faults of several kinds, repaired and cleaned: one undo gives back what
// ezdxf reads of the saved drawing, entity by entity with its handle and layer.
TEST_F(ControllaEntitaTest, UnAnnullaRidaIlDisegno) {
    if (!EzdxfPresente())
        GTEST_SKIP() << "python3-ezdxf non installato: ./zov lo installa";
    Svuota();
    // The added layer makes index 1 valid for the first line, so its layer is no fault and can be
    // followed through repair and undo.
    AggiungiLayer("B", 0xFFFFFF, 2, StatoCAD.ListaLayer, 0);
    Linea(0x20).Layer = 1;
    Linea(0x21, 0);
    InfoEntita& cerchio = Aggiungi('E', 'C', 0x22);
    cerchio.Misura = 5;
    // A line type outside the list is repaired in place, while the line with coinciding ends is
    // removed: four entities become three.
    cerchio.TipoLinea = 99;
    Linea(0x23);
    StatoCAD.ContatoreHandle = 0x30;
    const QJsonObject prima = Letto("prima.dxf");
    // Read after the first save, so that the difference below belongs to the check alone.
    const size_t operazioni = Operazioni();
    Controlla(0);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    const QJsonObject corretto = Letto("corretto.dxf");
    EXPECT_EQ(corretto["entita"].toArray().size(), 3);
    Menu("ModificaAnnulla");
    // The whole object is compared, so a lost entity, a changed handle or a line type left
    // repaired in what the script reads would show up.
    EXPECT_EQ(Letto("dopo.dxf"), prima);
    EXPECT_EQ(Operazioni(), operazioni);
}
