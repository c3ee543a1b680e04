// "Scarica dati dal server" and the choice list, offscreen: the lists shown from the caller's
// values or from ZOV.ini, what OK returns and stores, Annulla that leaves ZOV.ini as it was,
// dates that do not exist refused with the dialog kept; the choice by OK, by double click and
// the cancel.
#include "gnss/TFElabGNData.h"
#include "gnss/TFinScelte.h"

#include "platform/FileIni.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "survey/jobs/VELFunzioni.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Zeros mean that the caller has no values of its own: the dialog then shows what ZOV.ini holds,
// or the defaults.
struct Valori {
    int Anno = 0, Mese = 0, Giorno = 0, Ora = 0, Durata = 0;
    bool operator==(const Valori&) const = default;
};

// googletest finds this function by the type of its argument, so it must stay in the namespace of
// Valori; without it a failed comparison would print raw bytes.
void PrintTo(const Valori& v, std::ostream* os) {
    *os << v.Giorno << "/" << v.Mese << "/" << v.Anno << " " << v.Ora << "h+" << v.Durata;
}

// The lists are compared as text, since "05" against "5" and an empty selection are part of what
// is tested and would be lost in numbers.
struct Mostrati {
    QString Giorno, Mese, Anno, Ora, Durata;
    bool operator==(const Mostrati&) const = default;
};

void PrintTo(const Mostrati& m, std::ostream* os) {
    *os << qPrintable(m.Giorno + "/" + m.Mese + "/" + m.Anno + " " + m.Ora + "h+" + m.Durata);
}

Mostrati Leggi(const TFElabGNData& d) {
    return {d.CBGiorno->currentText(), d.CBMese->currentText(), d.CBAnno->currentText(),
            d.CBOra->currentText(), d.CBDurata->currentText()};
}

// A text that is not in the list gives index -1, which setCurrentIndex would accept by clearing
// the selection; the assertion stops before that. It leaves only this helper, not the calling
// test.
void Scegli(QComboBox* elenco, const QString& testo) {
    const int indice = elenco->findText(testo);
    ASSERT_GE(indice, 0) << qPrintable(elenco->objectName() + " " + testo);
    elenco->setCurrentIndex(indice);
}

class DataRegistrazioneTest : public TestConCartella {
  protected:
    // Opens the dialog on `dati`, reads what it shows, runs `azione` and presses "OK" unless
    // the action closed it; the result and the values.
    bool Chiedi(Valori& dati, Mostrati& mostrati,
                const std::function<void(TFElabGNData&)>& azione = {}) {
        // The action is registered before the dialog opens, because the call below blocks until
        // the dialog closes. What is shown is read first, before the action can change it.
        QuandoAperto<TFElabGNData>([&](TFElabGNData& d) {
            mostrati = Leggi(d);
            if (azione)
                azione(d);
            // After Annulla the dialog is already hidden and OK must not be pressed. After a
            // refused date it is still open, and this click is the second attempt.
            if (d.isVisible())
                d.OkData->click();
        });
        return ChiediDataRegistrazione(dati.Anno, dati.Mese, dati.Giorno, dati.Ora, dati.Durata);
    }
};

} // namespace

// The steps build on each other through the same ZOV.ini: each opening finds what the one before
// has stored, so their order matters.
TEST_F(DataRegistrazioneTest, ValoriMostratiRestituitiEConservati) {
    const QString zov = FileImpostazioniRilievo();
    // Nothing stored: the defaults.
    Valori dati;
    Mostrati mostrati;
    EXPECT_TRUE(Chiedi(dati, mostrati));
    EXPECT_EQ(mostrati, (Mostrati{"01", "01", "2009", "00", "1"}));
    EXPECT_EQ(dati, (Valori{2009, 1, 1, 0, 1}));

    // Chosen and stored; the next opening shows them.
    dati = {};
    // 29 February 2012 is a real date, a leap year, so OK accepts it; 23 and 24 are the last
    // entries of their lists.
    EXPECT_TRUE(Chiedi(dati, mostrati, [](TFElabGNData& d) {
        Scegli(d.CBGiorno, "29");
        Scegli(d.CBMese, "02");
        Scegli(d.CBAnno, "2012");
        Scegli(d.CBOra, "23");
        Scegli(d.CBDurata, "24");
    }));
    EXPECT_EQ(dati, (Valori{2012, 2, 29, 23, 24}));
    FileIni ini(zov);
    const QString scritti[] = {"RegDataYear", "RegDataMonth", "RegDataDay", "RegDataHour",
                               "RegDataLength"};
    const QString attesi[] = {"2012", "02", "29", "23", "24"};
    // The texts are stored as shown, padding included: month 2 is written "02". The file is opened
    // anew for each key, so the values come from the disk.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(FileIni(zov).LeggiTesto("IMPNBGPSLOG", scritti[k], "?"), attesi[k]) << k;
    // Back to zeros, otherwise the dialog would show the caller's values and prove nothing about
    // the stored ones.
    dati = {};
    EXPECT_TRUE(Chiedi(dati, mostrati));
    EXPECT_EQ(mostrati, (Mostrati{"29", "02", "2012", "23", "24"}));

    // A stored hour that is no entry: none selected, 0 returned.
    ScriviContenuto(zov, "[IMPNBGPSLOG]\r\nRegDataYear=2010\r\nRegDataMonth=6\r\n"
                         "RegDataDay=15\r\nRegDataHour=7\r\nRegDataLength=3\r\n");
    dati = {};
    // The stored month "6" is no entry either, the list having "06", and comes up blank. It is
    // chosen so that OK has a complete date, while the hour is left blank on purpose.
    EXPECT_TRUE(Chiedi(dati, mostrati, [](TFElabGNData& d) { Scegli(d.CBMese, "06"); }));
    EXPECT_EQ(mostrati, (Mostrati{"15", "", "2010", "", "3"}));
    EXPECT_EQ(dati, (Valori{2010, 6, 15, 0, 3}));

    // The caller's values are shown padded and not stored.
    const QByteArray prima = ContenutoFile(zov);
    dati = {2011, 3, 5, 7, 2};
    EXPECT_TRUE(Chiedi(dati, mostrati, [](TFElabGNData& d) { Scegli(d.CBOra, "08"); }));
    EXPECT_EQ(mostrati, (Mostrati{"05", "03", "2011", "07", "2"}));
    EXPECT_EQ(dati, (Valori{2011, 3, 5, 8, 2}));
    // The hour was changed to 8 and returned, yet the file is the same byte for byte: values that
    // come from the caller are not written to the settings.
    EXPECT_EQ(ContenutoFile(zov), prima);

    // Annulla: false, the values and ZOV.ini as they were.
    for (const Valori dato : {Valori{}, Valori{2011, 3, 5, 7, 2}}) {
        dati = dato;
        EXPECT_FALSE(Chiedi(dati, mostrati, [](TFElabGNData& d) {
            Scegli(d.CBAnno, "2008");
            d.AnnullaData->click();
        }));
        EXPECT_EQ(dati, dato);
        EXPECT_EQ(ContenutoFile(zov), prima);
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// A refused date must keep the dialog open with its choices, so that the user can correct the day
// and press OK again.
TEST_F(DataRegistrazioneTest, DateInesistentiRifiutate) {
    // April has 30 days, 2009 is no leap year, and a blank day is no date at all.
    const struct {
        const char *Giorno, *Mese, *Anno;
    } rifiutate[] = {{"31", "04", "2010"}, {"29", "02", "2009"}, {"", "05", "2010"}};
    for (const auto& data : rifiutate) {
        Ui.Messaggi.clear();
        Valori dati{2010, 1, 1, 0, 1};
        Mostrati mostrati;
        bool aperta = false;
        // The action presses OK on the wrong date, notes that the dialog is still open and then
        // picks day 28; the click made by Chiedi afterwards is accepted, hence the result true.
        EXPECT_TRUE(Chiedi(dati, mostrati, [&](TFElabGNData& d) {
            Scegli(d.CBGiorno, data.Giorno);
            Scegli(d.CBMese, data.Mese);
            Scegli(d.CBAnno, data.Anno);
            d.OkData->click();
            aperta = d.isVisible();
            Scegli(d.CBGiorno, "28");
        }));
        EXPECT_TRUE(aperta) << data.Giorno << "/" << data.Mese;
        // Exactly one message: the first OK is refused, the second passes in silence.
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, QString("Attenzione! La data %1/%2/%3 non esiste.")
                                            .arg(data.Giorno, data.Mese, data.Anno));
        EXPECT_EQ(dati, (Valori{QString(data.Anno).toInt(), QString(data.Mese).toInt(), 28, 0, 1}));
    }
}

TEST_F(DataRegistrazioneTest, ElenchiFinoAQuestAnno) {
    TFElabGNData d;
    EXPECT_EQ(d.windowTitle(), "Scarica dati dal server");
    const int anno = QDate::currentDate().year();
    // Both ends are included: in 2010 the list would hold 2008, 2009 and 2010, that is 2010 - 2008
    // + 1 = 3 entries.
    ASSERT_EQ(d.CBAnno->count(), anno - 2008 + 1);
    EXPECT_EQ(d.CBAnno->itemText(0), "2008");
    EXPECT_EQ(d.CBAnno->itemText(d.CBAnno->count() - 1), QString::number(anno));
    // 31 days and a blank entry at the end, the one the test of the refused dates selects as "".
    ASSERT_EQ(d.CBGiorno->count(), 32);
    EXPECT_EQ(d.CBGiorno->itemText(30), "31");
    EXPECT_EQ(d.CBGiorno->itemText(31), "");
    EXPECT_EQ(d.CBMese->count(), 12);
    EXPECT_EQ(d.CBOra->itemText(23), "23");
    EXPECT_EQ(d.CBDurata->itemText(0), "1");
    EXPECT_EQ(d.CBDurata->itemText(23), "24");
}

// Tag returns the index of the chosen row, or -1 when nothing was accepted.
TEST(SceltaVoce, OkDoppioClickEAnnulla) {
    const struct {
        const char* Nome;
        std::function<void(TFinScelte&)> Azione;
        int Tag;
        bool Accettata;
    } casi[] = {
        {"OK sulla voce scelta",
         [](TFinScelte& d) {
             d.Lista->setCurrentRow(2);
             d.Ok->click();
         },
         2, true},
        {"doppio click",
         [](TFinScelte& d) {
             d.Lista->setCurrentRow(1);
             // The signal is emitted directly, which tests the reaction to a double click without
             // depending on mouse positions offscreen.
             Q_EMIT d.Lista->itemDoubleClicked(d.Lista->item(1));
         },
         1, true},
        {"OK senza voce", [](TFinScelte& d) { d.Ok->click(); }, -1, false},
        {"Annulla",
         [](TFinScelte& d) {
             // A row is selected before cancelling, to show that the selection alone does not
             // reach Tag.
             d.Lista->setCurrentRow(0);
             d.Annulla->click();
         },
         -1, false},
    };
    for (const auto& caso : casi) {
        TFinScelte finestra;
        finestra.setWindowTitle("Scegli il file");
        finestra.Lista->addItems({"uno", "due", "tre"});
        EXPECT_EQ(finestra.Richiesta->text(),
                  "Selezionare la voce e premere OK oppure fare doppio click.");
        // exec blocks, so the action is queued first and runs once its event loop starts. If the
        // action leaves the window open, reject closes it; otherwise the test would hang.
        QTimer::singleShot(0, &finestra, [&] {
            caso.Azione(finestra);
            if (finestra.isVisible())
                finestra.reject();
        });
        const int risultato = finestra.exec();
        EXPECT_EQ(finestra.Tag, caso.Tag) << caso.Nome;
        EXPECT_EQ(risultato == QDialog::Accepted, caso.Accettata) << caso.Nome;
    }
}
