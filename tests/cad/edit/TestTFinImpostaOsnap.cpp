// "Osnap" driven through its boxes and sliders in the main window: every mode on, the marker
// written to CAD.INI [OSNAP] in its order (read back by tests/data/leggi_ini.py), one undo of
// modes, aperture and elevation flag; the cursor sets of a support folder of our own, copied
// whole or not at all.
#include "cad/edit/TFinColore.h"
#include "cad/edit/TFinImpostaOsnap.h"
#include "foundation/CADGlobali.h"
#include "foundation/TFinInserisciValore.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/Ezdxf.h"
#include "support/FinestraDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QStringList Cursori = {"CROCE", "CROCE1", "CROCE2", "LISTA", "CROCEA", "CROCE1A", "CROCE2A"};

class FinestraOsnapTest : public TestComandiSulDisegno {
  protected:
    void Apri(std::function<void(TFinImpostaOsnap*)> azione) {
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinImpostaOsnap*>(d) != nullptr; },
            [azione](QWidget* d) { azione(static_cast<TFinImpostaOsnap*>(d)); });
        Menu("ImpostaOsnap");
    }

    // A support folder of our own: every cursor plain ("vecchio") and in the three sets
    // (their suffix as content), but those left out.
    void PreparaCursori(const QStringList& mancanti = {}) {
        StatoCAD.CartellaSupporto = Cartella + "Cursori/";
        QDir(StatoCAD.CartellaSupporto).removeRecursively();
        QDir().mkpath(StatoCAD.CartellaSupporto);
        for (const QString& nome : Cursori)
            for (const char* suffisso : {"", "_U", "_S", "_W"}) {
                const QString file = nome + suffisso + ".CUR";
                if (mancanti.contains(file))
                    continue;
                QFile f(StatoCAD.CartellaSupporto + file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(*suffisso ? suffisso : "vecchio");
            }
    }

    QStringList ContenutiCorrenti() const {
        QStringList contenuti;
        for (const QString& nome : Cursori) {
            QFile f(StatoCAD.CartellaSupporto + nome + ".CUR");
            contenuti << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : "?");
        }
        return contenuti;
    }

    // A double click on the example; the set chosen by name, or none.
    void ScegliInsieme(const QString& nome, QString* messaggio = nullptr) {
        if (messaggio)
            RispondiAlMessaggio(IDOK, messaggio);
        else
            QuandoAppareDialogo(
                [](QWidget* d) { return qobject_cast<TFinInserisciValore*>(d) != nullptr; },
                [nome](QWidget* d) {
                    auto* valore = static_cast<TFinInserisciValore*>(d);
                    EXPECT_EQ(valore->windowTitle(), "Set Cursor Type");
                    EXPECT_EQ(valore->Messaggio->text(), "Select cursor:");
                    EXPECT_FALSE(valore->Valore->isEditable());
                    valore->Valore->setCurrentIndex(valore->Valore->findText(nome));
                    valore->OkButton->click();
                });
        Apri([](TFinImpostaOsnap* d) {
            QTest::mouseDClick(d->Esempio, Qt::LeftButton);
            d->AnnullaButton->click();
        });
    }
};

} // namespace

TEST_F(FinestraOsnapTest, TuttiOkScriveOsnapEUnAnnullaRiporta) {
    StatoCAD.ModiOsnap = 3;
    StatoCAD.AperturaOsnap = 1;
    StatoCAD.OsnapQuotaReale = true;
    FileIni(Cartella + "CAD.INI").EliminaSezione("OSNAP");
    Apri([](TFinImpostaOsnap* d) {
        EXPECT_TRUE(d->Modi[0]->isChecked());
        EXPECT_EQ(d->Modi[0]->text(), "Nodo e inserimento (D)"); // Italian, as the rest
        EXPECT_FALSE(d->Modi[2]->isChecked());
        EXPECT_FALSE(d->Modi[6]->isVisible());
        d->TuttiButton->click();
        d->Dimensione->setValue(2);
        d->QuotaReale->setChecked(false);
        d->DimContr->setValue(30);
        d->Descriz->setChecked(true);
        d->OsnapDefault->setChecked(true);
        QuandoAppareDialogo([](QWidget* w) { return qobject_cast<TFinColore*>(w) != nullptr; },
                            [](QWidget* w) {
                                auto* c = static_cast<TFinColore*>(w);
                                c->E_CodColore->setText("rosso");
                                c->OkButton->click();
                            });
        QTest::mouseClick(d->ColoreCont, Qt::LeftButton);
        d->OkButton->click();
    });
    EXPECT_EQ(StatoCAD.ModiOsnap, 1023);
    EXPECT_EQ(StatoCAD.AperturaOsnap, 2);
    EXPECT_FALSE(StatoCAD.OsnapQuotaReale);
    EXPECT_EQ(StatoCAD.ColoreMarcatoreOsnap, 0x0000FF);
    EXPECT_EQ(StatoCAD.DimensioneMarcatoreOsnap, 30);
    EXPECT_TRUE(StatoCAD.DescrizioneMarcatoreOsnap);
    // The section in its order, as a reader nobody here wrote gives it back.
    const QString letto =
        QString::fromUtf8(EseguiScriptDati("leggi_ini.py", {Cartella + "CAD.INI"}));
    const QString osnap = letto.mid(letto.indexOf("\"OSNAP\""));
    EXPECT_TRUE(osnap.startsWith("\"OSNAP\": {\"ConPointer\": \"1\", \"ColorPointer\": "
                                 "\"255\", \"DimPointer\": \"30\", \"CoordPointer\": \"1\", "
                                 "\"DescrPointer\": \"1\", \"DefaultOsnap\": \"1\"}"))
        << letto.toStdString();
    Menu("ModificaAnnulla");
    EXPECT_EQ(StatoCAD.ModiOsnap, 3);
    EXPECT_EQ(StatoCAD.AperturaOsnap, 1);
    EXPECT_TRUE(StatoCAD.OsnapQuotaReale);

    // Annulla changes nothing; the dialog shows what the engine and CAD.INI hold.
    Apri([](TFinImpostaOsnap* d) {
        EXPECT_TRUE(d->OsnapDefault->isChecked());
        EXPECT_EQ(d->DimContr->value(), 30);
        d->NessunoButton->click();
        d->AnnullaButton->click();
    });
    EXPECT_EQ(StatoCAD.ModiOsnap, 3);
}

TEST_F(FinestraOsnapTest, InsiemiDiCursori) {
    PreparaCursori();
    ScegliInsieme("White background");
    EXPECT_EQ(ContenutiCorrenti(), QStringList(Cursori.size(), "_S"));
    ScegliInsieme("Black background");
    EXPECT_EQ(ContenutiCorrenti(), QStringList(Cursori.size(), "_W"));
    ScegliInsieme("Standard");
    EXPECT_EQ(ContenutiCorrenti(), QStringList(Cursori.size(), "_U"));

    // One file of the set missing: none is replaced, and the message names it.
    PreparaCursori({"LISTA_S.CUR"});
    QString errore;
    RispondiAlMessaggio(IDOK, &errore);
    ScegliInsieme("White background");
    EXPECT_EQ(ContenutiCorrenti(), QStringList(Cursori.size(), "vecchio"));
    EXPECT_TRUE(errore.contains("LISTA_S.CUR")) << errore.toStdString();
    EXPECT_TRUE(QDir(StatoCAD.CartellaSupporto).entryList({"*.zovnuovo"}).isEmpty());
}

TEST_F(FinestraOsnapTest, SenzaUnInsiemeNessunaScelta) {
    PreparaCursori({"CROCE_U.CUR"});
    QString messaggio;
    ScegliInsieme({}, &messaggio);
    EXPECT_EQ(messaggio, "There are other cursors types!\nReinstall program to obtain new cursors");
    EXPECT_EQ(ContenutiCorrenti(), QStringList(Cursori.size(), "vecchio"));
}
