// "Invia DXF...": the drawing's file handed to the mail composer (a stand-in on PATH that
// records its arguments), or refused with the reason.
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class MailDisegnoTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        Disegno = Casa.filePath("rilievo.dxf");
        QFile file(Disegno);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\r\nEOF\r\n");
    }
    void Invia() { Finestra->findChild<QAction*>("InviaDXF1")->trigger(); }

    ApritoreFinto Composer;
    QString Disegno;
};

TEST_F(MailDisegnoTest, UnDisegnoSenzaFileNonParte) {
    struct Caso {
        QString File;
        QString Messaggio;
    };
    const Caso casi[] = {
        {"", "Il disegno da spedire non ha un nome! Usare prima la funzione SALVA o APRI."},
        {Casa.filePath("sparito.dxf"), "Disegno " + Casa.filePath("sparito.dxf") + " non trovato!"},
    };
    for (const Caso& caso : casi) {
        StatoCAD.FileDisegno = caso.File;
        QString testo;
        RispondiAlMessaggio(IDOK, &testo);
        Invia();
        EXPECT_EQ(testo, caso.Messaggio);
        EXPECT_FALSE(Composer.Registrato());
    }
    // A modified drawing asks first; "Annulla" sends nothing.
    StatoCAD.FileDisegno = Disegno;
    StatoCAD.DisegnoModificato = true;
    PremiNelProssimoDialogo("AnnullaButton");
    Invia();
    EXPECT_FALSE(Composer.Registrato());
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
}

TEST_F(MailDisegnoTest, IlFileSalvatoVaAllAssistenza) {
    StatoCAD.FileDisegno = Disegno;
    // "Si" saves the changes first: what goes is what the screen shows.
    StatoCAD.DisegnoModificato = true;
    PremiNelProssimoDialogo("SiButton");
    Invia();
    EXPECT_FALSE(StatoCAD.DisegnoModificato);
    const QStringList registro = Composer.AttendiRegistro();
    ASSERT_FALSE(registro.isEmpty());
    const qsizetype oggetto = registro.indexOf("--subject");
    ASSERT_GT(oggetto, 0);
    EXPECT_EQ(registro.value(oggetto + 1), "E-Mail da Velmar Green");
    const qsizetype allegato = registro.indexOf("--attach");
    ASSERT_GT(allegato, 0);
    EXPECT_EQ(registro.value(allegato + 1), Disegno);
    EXPECT_EQ(registro.count("--attach"), 1);
    EXPECT_EQ(registro.last(), "assistenza@velmar.it");
    QFile salvato(Disegno);
    ASSERT_TRUE(salvato.open(QIODevice::ReadOnly));
    EXPECT_GT(salvato.size(), 100); // the drawing as saved, no longer the bare file
}

// No mail client: the composer gives up and the user is told why.
TEST_F(MailDisegnoTest, SenzaProgrammaDiPostaLoDice) {
    StatoCAD.FileDisegno = Disegno;
    Composer.ImpostaUscita(3);
    EXPECT_EQ(
        TitoloETestoDelMessaggio([this] { Invia(); }),
        (std::pair<QString, QString>("Errore", "Nessun programma di posta elettronica associato")));
}

} // namespace
