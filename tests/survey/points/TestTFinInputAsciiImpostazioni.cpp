// The two settings dialogs of the ASCII page, offscreen with scripted answers: the controls
// each layout shows, what Ok stores in ZOV.ini and STRUCT.INF and what it refuses, Annulla;
// the Leica decimals.
#include "survey/points/TFinInputAsciiImpostazioni.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Ambiente.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/TFinImpostaLeica.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Fixture for the two settings dialogs. The tests set the controls, click Ok or Annulla and then
// read the settings files from disk. The dialogs themselves are local to each test, so they are
// gone before TearDown runs.
class DialoghiAscii : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
    }

    std::unique_ptr<TFinInputAsciiImpostazioni> Apri(int codice) {
        auto dialogo = std::make_unique<TFinInputAsciiImpostazioni>(codice, Finestra.get());
        // FormShow is called by hand before show(). The dialog must really be shown, even
        // offscreen, because isVisible() is false for a control whose window is hidden.
        dialogo->FormShow();
        dialogo->show();
        QApplication::processEvents();
        return dialogo;
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    static QString Struttura(const char* sezione, const char* chiave) {
        // The file is opened anew at each call, so the value is what the dialog has saved and not
        // an older reading.
        return FileIni(StatoCAD.CartellaProgramma + "STRUCT.INF").LeggiTesto(sezione, chiave);
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(DialoghiAscii, OgniLayoutMostraISuoiControlli) {
    const struct {
        int Codice;
        bool Larghezze, Posizioni, Fattori, Codici, Separatori, Righe;
    } casi[] = {{15, true, false, false, false, false, false},
                {16, true, false, false, false, false, false},
                {17, true, true, true, false, false, true},
                {18, false, true, true, false, true, true},
                {19, false, true, false, true, false, false}};
    // One control stands for its group: Dim[1] for the widths, Pos[1] for the positions, Cod[1]
    // for the codes. In this table just layout 18 has separators, and RipetiNota goes with them;
    // just layout 19 has codes.
    for (const auto& caso : casi) {
        const auto d = Apri(caso.Codice);
        EXPECT_EQ(d->windowTitle(), "Impostazioni");
        EXPECT_EQ(d->Dim[1]->isVisible(), caso.Larghezze) << caso.Codice;
        EXPECT_EQ(d->Pos[1]->isVisible(), caso.Posizioni) << caso.Codice;
        EXPECT_EQ(d->FattEst->isVisible(), caso.Fattori) << caso.Codice;
        EXPECT_EQ(d->Cod[1]->isVisible(), caso.Codici) << caso.Codice;
        EXPECT_EQ(d->Separ[0]->isVisible(), caso.Separatori) << caso.Codice;
        EXPECT_EQ(d->RipetiNota->isVisible(), caso.Separatori) << caso.Codice;
        EXPECT_EQ(d->RigheImport->isVisible(), caso.Righe) << caso.Codice;
        EXPECT_EQ(d->ImportaCD->isVisible(), caso.Righe) << caso.Codice;
        EXPECT_EQ(d->NRighe->isVisible(), caso.Righe) << caso.Codice;
        EXPECT_EQ(d->CarattereC->isVisible(), caso.Righe) << caso.Codice;
        EXPECT_TRUE(d->OkButton->isVisible() && d->AnnullaButton->isVisible()) << caso.Codice;
    }
    // Code 16 puts North before East.
    const auto d = Apri(16);
    // A smaller top means higher on the dialog, so Dim[2], the width for North, must lie above
    // Dim[1], the width for East.
    EXPECT_LT(d->Dim[2]->geometry().top(), d->Dim[1]->geometry().top());
}

TEST_F(DialoghiAscii, LarghezzeDelLayout15ESeparatoreVuoto) {
    const auto d = Apri(15);
    const int larghezze[5] = {8, 12, 12, 9, 20};
    for (int i = 0; i < 5; ++i)
        d->Dim[i]->setValue(larghezze[i]);
    // The separator field is hidden in layout 15, yet Ok stores it all the same. A text of blanks
    // is replaced by a comma, as the check of Separ1 below shows.
    d->Separ[0]->setText("  ");
    d->OkButton->click();
    EXPECT_FALSE(d->isVisible());
    // Each width lands in the third part of its field's line, while name, type and decimals stay:
    // 8 gives "NUM,C,8,0" and 12 gives "EST,N,12,3". The width for East is also kept in the
    // settings under DimEst.
    EXPECT_EQ(Struttura("ASCII_15", "C1"), "NUM,C,8,0");
    EXPECT_EQ(Struttura("ASCII_15", "C2"), "EST,N,12,3");
    EXPECT_EQ(Struttura("ASCII_15", "C3"), "NORD,N,12,3");
    EXPECT_EQ(Struttura("ASCII_15", "C4"), "QUOTA,N,9,3");
    EXPECT_EQ(Struttura("ASCII_15", "C5"), "NOTA,C,20,0");
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiTesto("INPUTASCII", "Separ1"), ",");
    EXPECT_EQ(zov.LeggiIntero("INPUTASCII", "DimEst", 0), 12);
    // Code 16 over a section that lost its keys.
    FileIni(StatoCAD.CartellaProgramma + "STRUCT.INF").EliminaSezione("ASCII_16");
    const auto e = Apri(16);
    e->OkButton->click();
    EXPECT_EQ(Struttura("ASCII_16", "C2"), "NORD,       N,12, 3");
    EXPECT_EQ(Struttura("ASCII_16", "C3"), "EST,        N,12, 3");
}

TEST_F(DialoghiAscii, GeodimeterVuoleUnDatoInPosizioneUno) {
    const auto d = Apri(19);
    // Moving the first field to position 2 leaves no field at position 1. Ok must refuse, keep the
    // dialog open and leave the settings file byte for byte as it was; giving East position 1 is
    // enough to pass.
    d->Pos[0]->setValue(2);
    const QByteArray prima = ContenutoFile(FileImpostazioniRilievo());
    d->OkButton->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Testi(), QStringList{"Attenzione: deve esistere un dato in posizione 1"});
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), prima);
    d->Pos[1]->setValue(1);
    d->OkButton->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiIntero("INPUTASCII", "PosEst", 0), 1);
}

TEST_F(DialoghiAscii, IFattoriAvvisanoEOkLiRifiuta) {
    const auto d = Apri(18);
    const std::pair<const char*, const char*> casi[] = {
        {"0", "Attenzione: il fattore moltiplicativo deve essere maggiore di zero"},
        {"abc", "Attenzione: il fattore moltiplicativo non è corretto"}};
    for (const auto& [testo, messaggio] : casi) {
        Ui.Messaggi.clear();
        d->FattEst->setText(testo);
        // The exit handler is called directly, without moving the focus. It warns but keeps the
        // wrong text for correction, so Ok has to check again and stay open, with the same
        // message.
        d->FattEstExit();
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(messaggio)});
        EXPECT_EQ(d->FattEst->text(), testo);
        Ui.Messaggi.clear();
        d->OkButton->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(messaggio)});
    }
    // Annulla writes nothing.
    const QByteArray prima = ContenutoFile(FileImpostazioniRilievo());
    d->AnnullaButton->click();
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), prima);
    // The prefixes follow the line filter, the markers the check box.
    const auto e = Apri(17);
    // Filter 1 keeps the lines that start with given prefixes, so those fields are enabled and the
    // ones for prefixes to exclude are not. It is stored as RigheInput 1.
    e->GruppoRigheImport->button(1)->click();
    EXPECT_TRUE(e->SiInizio[0]->isEnabled());
    EXPECT_FALSE(e->NoInizio[0]->isEnabled());
    EXPECT_FALSE(e->CarattereC->isEnabled());
    e->ImportaCD->click();
    EXPECT_TRUE(e->CarattereC->isEnabled());
    e->FattEst->setText("2.5");
    e->OkButton->click();
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiTesto("INPUTASCII", "FattEst"), "2.5");
    EXPECT_EQ(zov.LeggiIntero("INPUTASCII", "RigheInput", 0), 1);
    EXPECT_TRUE(zov.LeggiBooleano("INPUTASCII", "ImportaCD", false));
}

TEST_F(DialoghiAscii, DecimaliLeica) {
    TFinImpostaLeica d(Finestra.get());
    d.FormShow();
    d.show();
    EXPECT_EQ(d.CoordDecimali->currentText(), "3");
    EXPECT_EQ(d.windowTitle(), "Imposta Leica");
    const struct {
        const char *Quota, *Coordinate, *Messaggio;
    } rifiutati[] = {{"-1", "3", "Decimali della quota non valido."},
                     {"2", "-4", "Decimali delle coordinate non valido."},
                     {"due", "3", "'due' non è un numero intero valido"}};
    // Each row has a single wrong value and expects a single message: a negative number gets its
    // field's own message, a word gets one that quotes it.
    for (const auto& caso : rifiutati) {
        Ui.Messaggi.clear();
        // setCurrentText acts as typed text here because the boxes are editable; a box that is not
        // editable would ignore a text missing from its list, such as "due".
        d.QuotaDecimali->setCurrentText(caso.Quota);
        d.CoordDecimali->setCurrentText(caso.Coordinate);
        d.Ok->click();
        EXPECT_TRUE(d.isVisible()) << caso.Quota;
        EXPECT_EQ(Testi(), QStringList{QString::fromUtf8(caso.Messaggio)});
    }
    d.QuotaDecimali->setCurrentText("7");
    d.CoordDecimali->setCurrentText("2");
    d.Ok->click();
    EXPECT_FALSE(d.isVisible());
    const FileIni zov(FileImpostazioniRilievo());
    // Seven decimals for the quota and two for the coordinates are accepted and stored under
    // separate keys.
    EXPECT_EQ(zov.LeggiIntero("SETLEICA", "QuotaDec", 0), 7);
    EXPECT_EQ(zov.LeggiIntero("SETLEICA", "CoordDec", 0), 2);
}
