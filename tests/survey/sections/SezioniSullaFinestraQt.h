#pragma once
// The real main window, offscreen, with scripted answers, over a job CAVA whose points and
// sections the test writes: the fixture of the section commands' dialogs.
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/VELSezioni.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

class TestSezioniSullaFinestra : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        StatoCAD.CartellaTesti = Cartella + "OutTxt/";
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTesti));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.vew";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        ImpostaLavoroCorrente("CAVA");
        Tabella punti;
        ASSERT_TRUE(punti.Apri(FilePunti()));
        while (ContaModelliTabella(punti) < 3)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
        Ui.Messaggi.clear();
    }

    static QString FilePunti() {
        return RisolviPercorso(GlobaliLavoro.CartellaLavori + "CAVA.vew");
    }

    // Section `nome` made afresh with models QUOTA1 .. QUOTA<modelli> and these rows.
    static void Sezione(const QString& nome, std::initializer_list<RigaSezioneProva> righe,
                        int modelli = 2) {
        ScriviRigheSezione(nome, righe, modelli);
    }

    static QStringList Colonna(const QString& campo, const QString& sezione = "CAVA_001") {
        QStringList valori;
        for (const auto& record : RecordDaFuori(FileSezione(sezione)))
            valori.append(record.value(campo));
        return valori;
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    void Menu(const char* voce) { Finestra->findChild<QAction*>(voce)->trigger(); }

    InterfacciaScriptata Ui;
};

// When the dialog of that object name comes up, `azione` works on it.
template <class Dialogo> void QuandoAppare(const char* nome, std::function<void(Dialogo*)> azione) {
    const QString oggetto = QString::fromLatin1(nome);
    QuandoAppareDialogo([oggetto](QWidget* w) { return w->objectName() == oggetto; },
                        [azione](QWidget* w) { azione(static_cast<Dialogo*>(w)); });
}

// Chooses the section at row `riga` of the section chooser that comes up.
inline void ScegliNelSelettore(int riga) {
    QuandoAppare<TFinSceltaSezione>("FinSceltaSezione", [riga](TFinSceltaSezione* scelta) {
        scelta->ElencoSezioni->setCurrentItem(scelta->ElencoSezioni->topLevelItem(riga));
        scelta->OkButton->click();
    });
}
