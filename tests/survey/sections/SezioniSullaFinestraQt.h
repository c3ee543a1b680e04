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
#include "survey/sections/TFinSceltaSezione.h"
#include "survey/sections/VELSezioni.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

// A row of a section: point name, East, North, DPROG and the models' elevations.
struct RigaFinestraSezione {
    QString Punto;
    double Est = 0, Nord = 0, Dprog = 0;
    std::vector<double> Quote{};
};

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
    static void Sezione(const QString& nome, std::initializer_list<RigaFinestraSezione> righe,
                        int modelli = 2) {
        ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", FileSezione(nome)), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(FileSezione(nome)));
        for (int n = 2; n <= modelli; ++n)
            ASSERT_EQ(AggiungiModelloSezione(t, "CAVA", n, nome, QuotaSconosciuta), -n);
        const QStringList colonne = LeggiModelliSezione(&t, nome);
        for (const RigaFinestraSezione& r : righe) {
            const int i = t.Aggiungi();
            t.ScriviTesto(i, "PUNTOBC", r.Punto);
            t.ScriviReale(i, "EST", r.Est);
            t.ScriviReale(i, "NORD", r.Nord);
            t.ScriviReale(i, "DPROG", r.Dprog);
            for (int m = 0; m < colonne.size(); ++m)
                t.ScriviReale(i, colonne[m],
                              m < int(r.Quote.size()) ? r.Quote[m] : QuotaSconosciuta);
        }
        ASSERT_TRUE(t.Chiudi());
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
