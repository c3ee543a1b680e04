// "Preferenze" driven through its widgets on the real main window: what it shows of the
// engine and CAD.INI, the fields it refuses before anything is applied, what Ok writes (read
// by tests/data/leggi_ini.py) and applies, Annulla leaving the file as it was.
#include "foundation/CADGlobali.h"
#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "shell/TFinPreferenze.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class PreferenzeTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        if (!HasFatalFailure())
            Avvia();
    }

    // The dialog from "Impo&sta", the action run on it while it is up.
    void Apri(std::function<void(TFinPreferenze&)> azione) {
        bool aperto = false;
        QuandoAperto<TFinPreferenze>([&aperto, azione](TFinPreferenze& d) {
            aperto = true;
            azione(d);
            // A refusal leaves the dialog open: the test closes it.
            if (d.isVisible())
                d.AnnullaButton->click();
        });
        Finestra->findChild<QAction*>("ImpostaPreferenze")->trigger();
        EXPECT_TRUE(aperto);
    }

    QByteArray Cad() const { return ContenutoFile(Cartella + "CAD.INI"); }
    QString Chiave(const QString& sezione, const QString& chiave) const {
        return QJsonDocument::fromJson(EseguiScriptDati("leggi_ini.py", {Cartella + "CAD.INI"}))
            .object()
            .value(sezione)
            .toObject()
            .value(chiave)
            .toString();
    }
};

// Ok with a message box answered and its text kept.
QString OkConMessaggio(TFinPreferenze& d) {
    QString testo;
    RispondiAlMessaggio(IDOK, &testo);
    d.OkButton->click();
    return testo;
}

} // namespace

// The three fixed texts around the two values and their preview, which follows the decimals
// at once; "%" in a text is refused, never reaching a coordinate.
TEST_F(PreferenzeTest, FormatoCoordinateEAnteprima) {
    Apri([](TFinPreferenze& d) {
        EXPECT_EQ(d.Pagine->currentIndex(), 0);
        EXPECT_EQ(d.Str[0]->text(), "");
        EXPECT_EQ(d.Str[1]->text(), " , ");
        EXPECT_EQ(d.Str[2]->text(), "");
        EXPECT_EQ(d.Precisione->value(), 4);
        EXPECT_EQ(d.Esempio->text(), "33.3333 , 33.3333");
        d.Precisione->setValue(2);
        EXPECT_EQ(d.Esempio->text(), "33.33 , 33.33");
        d.Str[0]->setText("E=");
        d.Str[1]->setText(" N=");
        EXPECT_EQ(d.Esempio->text(), "E=33.33 N=33.33");
        d.Str[2]->setText(" 100%");
        EXPECT_EQ(d.Esempio->text(), "Il carattere % non è ammesso nel formato");
    });
    const QByteArray prima = Cad();
    Apri([](TFinPreferenze& d) {
        d.Str[2]->setText("%d");
        d.Fattore->setText("3");
        EXPECT_EQ(OkConMessaggio(d), "Il carattere % non è ammesso nel formato");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Pagine->currentIndex(), 1);
        EXPECT_EQ(d.focusWidget(), d.Str[2]);
    });
    EXPECT_EQ(Cad(), prima);
    EXPECT_DOUBLE_EQ(StatoCAD.IncrementoZoom, 2);

    Apri([](TFinPreferenze& d) {
        d.Precisione->setValue(2);
        d.Str[0]->setText("E=");
        d.Str[1]->setText(" N=");
        d.Ordinamento->button(1)->click();
        d.OkButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Chiave("COORDINATE", "Formato"), "E=%.2f N=%.2f");
    EXPECT_EQ(Chiave("COORDINATE", "Precisione"), "2");
    EXPECT_EQ(Chiave("COORDINATE", "Tipo"), "1");
    EXPECT_EQ(StatoCAD.OrdineCoordinate, 1);
    QTest::mouseMove(Finestra->Disegno, QPoint(10, 10));
    EXPECT_TRUE(Finestra->Coordinate->text().startsWith("E="))
        << Finestra->Coordinate->text().toStdString();
}

// A colour the lists lack shows as their default and is stored as it.
TEST_F(PreferenzeTest, ColoriFuoriElenco) {
    const struct {
        int Sfondo, Controllo;
        const char *VoceSfondo, *VoceControllo;
        int SfondoScritto, ControlloScritto;
    } casi[] = {
        {0x123456, 0x123456, "Nero", "Blu", 0, 16711680},
        {0xC0C0C0, 0x0000FF, "Grigio", "Rosso", 0xC0C0C0, 255},
    };
    for (const auto& caso : casi) {
        StatoCAD.ColoreSfondo = caso.Sfondo;
        StatoCAD.ColoreEvidenziazione = caso.Controllo;
        Apri([&caso](TFinPreferenze& d) {
            EXPECT_EQ(d.ColoriSfondo->currentText(), caso.VoceSfondo);
            EXPECT_EQ(d.ColoriPControllo->currentText(), caso.VoceControllo);
            d.OkButton->click();
        });
        EXPECT_EQ(Chiave("SFONDO", "Colore"), QString::number(caso.SfondoScritto));
        EXPECT_EQ(Chiave("PUNTO_CONTROLLO", "Colore"), QString::number(caso.ControlloScritto));
        EXPECT_EQ(StatoCAD.ColoreSfondo, caso.SfondoScritto);
        // The drawing laid out again on the new background.
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(0, 0),
                  QColor(caso.SfondoScritto & 0xFF, (caso.SfondoScritto >> 8) & 0xFF,
                         caso.SfondoScritto >> 16));
    }
}

// Each field refuses what it cannot take, with its message; Ok then applies nothing, the
// field shown with the focus; what it takes is stored.
TEST_F(PreferenzeTest, CampiRifiutatiEPresi) {
    const struct {
        QLineEdit* TFinPreferenze::*Campo;
        const char* Testo;
        const char* Messaggio; // empty: taken
        const char* Sezione;
        const char* Chiave;
    } casi[] = {
        {&TFinPreferenze::Fattore, "1", "Il fattore di zoom deve essere maggiore di uno", "ZOOM",
         "Incremento"},
        {&TFinPreferenze::Fattore, "due", "Il fattore di zoom non e' corretto", "ZOOM",
         "Incremento"},
        {&TFinPreferenze::Fattore, "1.5", "", "ZOOM", "Incremento"},
        {&TFinPreferenze::Limite, "0", "Il valore deve essere intero e maggiore di zero",
         "TRATTEGGIO", "Limite"},
        {&TFinPreferenze::CBLimiteTLinea, "2.5", "Il valore deve essere intero e maggiore di zero",
         "TIPOLINEA", "Limite"},
        {&TFinPreferenze::Limite, "2000", "", "TRATTEGGIO", "Limite"},
        {&TFinPreferenze::Quota, "1,5", "La quota non e' corretta", "QUOTA", "Default"},
        {&TFinPreferenze::Quota, "-12.25", "", "QUOTA", "Default"},
        {&TFinPreferenze::PrecisCerchi, "0.5", "La precisione deve essere compresa tra 1 e 100",
         "CERCHIO", "Precisione"},
        {&TFinPreferenze::PrecisCerchi, "", "La precisione non e' corretta", "CERCHIO",
         "Precisione"},
        {&TFinPreferenze::PrecisCerchi, "100", "", "CERCHIO", "Precisione"},
    };
    for (const auto& caso : casi) {
        const QByteArray prima = Cad();
        Apri([&caso](TFinPreferenze& d) {
            QLineEdit* campo = d.*caso.Campo;
            campo->setText(caso.Testo);
            if (*caso.Messaggio) {
                // Leaving the field says so already.
                RispondiAlMessaggio(IDOK);
                EXPECT_FALSE(d.CampoExit(campo));
                EXPECT_EQ(OkConMessaggio(d), caso.Messaggio) << caso.Testo;
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.focusWidget(), campo) << caso.Testo;
                EXPECT_TRUE(d.Pagine->currentWidget()->isAncestorOf(campo));
            } else {
                d.OkButton->click();
                EXPECT_FALSE(d.isVisible()) << caso.Testo;
            }
        });
        if (*caso.Messaggio)
            EXPECT_EQ(Cad(), prima) << caso.Testo;
        else
            EXPECT_EQ(LeggiNumeroReale(Chiave(caso.Sezione, caso.Chiave)),
                      LeggiNumeroReale(QString::fromLatin1(caso.Testo)))
                << caso.Testo;
    }
    EXPECT_DOUBLE_EQ(StatoCAD.IncrementoZoom, 1.5);
    EXPECT_EQ(StatoCAD.LimiteTratteggio, 2000);
    EXPECT_DOUBLE_EQ(StatoCAD.QuotaDefault, -12.25);
    EXPECT_DOUBLE_EQ(StatoCAD.PrecisioneCerchio, 100);

    Apri([](TFinPreferenze& d) {
        d.ArrotondPolilinee->setEditText("1");
        EXPECT_EQ(OkConMessaggio(d), "L'arrotondamento deve essere compreso tra 0 e 1");
        d.ArrotondPolilinee->setEditText("0.7");
        d.OkButton->click();
    });
    EXPECT_EQ(Chiave("ARROTONDAPOLY", "PolyArrotond"), "0.7");
    EXPECT_DOUBLE_EQ(StatoCAD.ArrotondamentoPolilinea, 0.7);
}

// Enter in a field runs Ok, which checks every field before it applies one: a refused field
// further on leaves the engine and the file untouched by the ones before it.
TEST_F(PreferenzeTest, InvioControllaTuttoPrimaDiApplicare) {
    const QByteArray prima = Cad();
    Apri([](TFinPreferenze& d) {
        d.ColoriSfondo->setCurrentIndex(2);
        d.Pagine->setCurrentIndex(4);
        d.Fattore->setText("3");
        d.PrecisCerchi->setText("0.5");
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        QTest::keyClick(d.Fattore, Qt::Key_Return);
        EXPECT_EQ(testo, "La precisione deve essere compresa tra 1 e 100");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Pagine->currentIndex(), 5);
    });
    EXPECT_EQ(Cad(), prima);
    EXPECT_EQ(StatoCAD.ColoreSfondo, 0);
    EXPECT_DOUBLE_EQ(StatoCAD.IncrementoZoom, 2);
}

// Autosave switched off keeps its interval and stops the timer; on, it ticks every interval.
TEST_F(PreferenzeTest, Autosalvataggio) {
    StatoCAD.AutosalvataggioAttivo = true;
    StatoCAD.MinutiAutosalvataggio = 5;
    Apri([](TFinPreferenze& d) {
        EXPECT_TRUE(d.Minuti->isEnabled());
        d.AbilitaAutoSave->click();
        EXPECT_FALSE(d.Minuti->isEnabled());
        EXPECT_FALSE(d.Progressivo->isEnabled());
        d.Minuti->setValue(9);
        d.OkButton->click();
    });
    EXPECT_EQ(Chiave("AUTOSAVE", "Abilitato"), "0");
    EXPECT_EQ(Chiave("AUTOSAVE", "Intervallo"), "5");
    EXPECT_FALSE(Finestra->Timer.isActive());
    Apri([](TFinPreferenze& d) {
        d.AbilitaAutoSave->click();
        d.Minuti->setValue(3);
        d.Progressivo->click();
        d.OkButton->click();
    });
    EXPECT_EQ(Chiave("AUTOSAVE", "Abilitato"), "1");
    EXPECT_EQ(Chiave("AUTOSAVE", "Intervallo"), "3");
    EXPECT_EQ(Chiave("AUTOSAVE", "Progressivo"), "1");
    EXPECT_TRUE(Finestra->Timer.isActive());
    EXPECT_EQ(Finestra->Timer.interval(), 180000);
}

// The prototypes' page hidden by [COMPATIBILITA] PrototypeHide: Ok writes its keys as they
// were; Annulla leaves the file byte for byte.
TEST_F(PreferenzeTest, PrototipiNascostiEAnnulla) {
    FileIni cad(Cartella + "CAD.INI");
    cad.ScriviIntero("COMPATIBILITA", "PrototypeHide", 1);
    cad.ScriviTesto("PROTOTIPI", "Prototipo1", "/dati/pianta.dxf");
    cad.ScriviTesto("PROTOTIPI", "Cad", "/dati/vuoto.dxf");
    cad.ScriviBooleano("PROTOTIPI", "ChiedereProtCad", false);
    cad.ScriviTesto("Editor", "AltroEdit", "kate");
    const QByteArray prima = Cad();
    Apri([](TFinPreferenze& d) {
        EXPECT_FALSE(d.Pagine->isTabVisible(2));
        EXPECT_EQ(d.Prototipo[0]->text(), "/dati/pianta.dxf");
        EXPECT_EQ(d.LabelVoce[0]->text(), "Prototipo planimetrie");
        EXPECT_TRUE(d.LabelVoce[2]->isHidden());
        EXPECT_TRUE(d.ProtCad->isEnabled());
        EXPECT_EQ(d.CBEdit->currentText(), "kate");
        EXPECT_FALSE(d.CBEdit->isEnabled());
        d.ColoriSfondo->setCurrentIndex(2);
        d.VisBarraStrumenti->click();
        d.VisBarreScorrimento->click();
        d.Fattore->setText("4");
        d.ElencoLingue->setCurrentRow(1);
        d.AnnullaButton->click();
    });
    EXPECT_EQ(Cad(), prima);
    EXPECT_EQ(StatoCAD.ColoreSfondo, 0);
    EXPECT_FALSE(Finestra->BarraMenu->isHidden());

    Apri([](TFinPreferenze& d) {
        d.VisBarraStrumenti->click();
        d.VisBarreScorrimento->click();
        d.CurACAD->click();
        d.OkButton->click();
    });
    EXPECT_EQ(Chiave("PROTOTIPI", "Prototipo1"), "/dati/pianta.dxf");
    EXPECT_EQ(Chiave("PROTOTIPI", "Cad"), "/dati/vuoto.dxf");
    EXPECT_EQ(Chiave("PROTOTIPI", "ChiedereProtCad"), "0");
    EXPECT_EQ(Chiave("Editor", "AltroEdit"), "kate");
    EXPECT_EQ(Chiave("STRUMENTI", "Barra"), "0");
    EXPECT_EQ(Chiave("STRUMENTI", "Scroll"), "0");
    EXPECT_EQ(Chiave("CURSOREACAD", "Attivare"), "1");
    EXPECT_TRUE(Finestra->BarraMenu->isHidden());
    EXPECT_TRUE(Finestra->ScrollBarVerticale->isHidden());
    EXPECT_TRUE(Finestra->ScrollBarOrizzontale->isHidden());
    EXPECT_TRUE(StatoCAD.CursoreACAD);
}
