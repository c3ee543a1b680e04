#include "survey/jobs/VELEsportaPalmare.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "print/REMain.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <QHash>

#include <string_view>

namespace {

QString LavoroDaEsportare() {
    return GlobaliLavoro.NomeLavoro.trimmed();
}

std::string_view SenzaSpaziPalmare(std::string_view testo) {
    while (!testo.empty() && testo.front() == ' ')
        testo.remove_prefix(1);
    while (!testo.empty() && testo.back() == ' ')
        testo.remove_suffix(1);
    return testo;
}

// A line's fields as the handheld reads them: each one's stored text without its padding,
// followed by "|"; the bytes stay those of the table (Windows-1252).
class RigaPalmare {
  public:
    RigaPalmare(const Tabella& tabella, int riga, std::string_view inizio = {})
        : Testo(inizio.data(), qsizetype(inizio.size())), Origine(tabella), Riga(riga) {}
    void Campo(int posizione) { Aggiungi(SenzaSpaziPalmare(Origine.Grezzo(Riga, posizione))); }
    void Aggiungi(std::string_view testo) {
        Testo.append(testo.data(), qsizetype(testo.size()));
        Testo.append('|');
    }
    QByteArray Testo;

  private:
    const Tabella& Origine;
    int Riga;
};

// The display names of the model columns, read once per column from the jobs archive.
class NomiModelliPalmare {
  public:
    const QByteArray& Nome(std::string_view campo) {
        const QByteArray chiave(campo.data(), qsizetype(campo.size()));
        auto trovato = Nomi.find(chiave);
        if (trovato == Nomi.end())
            trovato = Nomi.insert(chiave, AWindows1252(LeggiNomeModello(
                                              LavoroDaEsportare(), QString::fromLatin1(chiave))));
        return *trovato;
    }

  private:
    QHash<QByteArray, QByteArray> Nomi;
};

void ScriviPuntiPalmare(const Tabella& punti, NomiModelliPalmare& nomi, ScritturaFileStampa& uscita,
                        const FaseAttesa& attesa) {
    const QStringList modelli = LeggiModelliPunti(&punti, LavoroDaEsportare());
    const int righe = punti.ContaRecord();
    attesa.Fase(Traduci("Esportazione file Velmar CE..."), int(modelli.size()) * righe);
    uscita.Riga(QStringLiteral("[Punti]"));
    const int num = punti.PosizioneCampo("NUM"), est = punti.PosizioneCampo("EST"),
              nord = punti.PosizioneCampo("NORD");
    for (int m = 0; m < modelli.size(); ++m) {
        const int quota = punti.PosizioneCampo(modelli[m]);
        const QByteArray& nome = nomi.Nome(modelli[m].toStdString());
        for (int r = 0; r < righe; ++r) {
            attesa.Avanza(m * righe + r);
            const std::optional<double> z = LeggiNumeroXBase(punti.Grezzo(r, quota));
            if (!QuotaConosciuta(z.value_or(0)))
                continue;
            RigaPalmare riga(punti, r, SenzaSpaziPalmare(punti.Grezzo(r, num)));
            riga.Testo.append('\xA7'); // the section sign in Windows-1252
            riga.Aggiungi(std::string_view(nome.constData(), size_t(nome.size())));
            riga.Campo(est);
            riga.Campo(nord);
            riga.Campo(quota);
            uscita.RigaWindows1252(riga.Testo);
        }
    }
}

void ScriviTriangoliPalmare(const Tabella& triangoli, NomiModelliPalmare& nomi,
                            ScritturaFileStampa& uscita, const FaseAttesa& attesa) {
    const int righe = triangoli.ContaRecord();
    attesa.Fase(Traduci("Esportazione file Velmar CE..."), righe);
    uscita.Riga(QStringLiteral("[Triangoli]"));
    static const char* const Vertici[] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"};
    int posizioni[9];
    for (int i = 0; i < 9; ++i)
        posizioni[i] = triangoli.PosizioneCampo(QString::fromLatin1(Vertici[i]));
    const int modello = triangoli.PosizioneCampo("QUOTA");
    for (int r = 0; r < righe; ++r) {
        attesa.Avanza(r);
        RigaPalmare riga(triangoli, r);
        for (const int p : posizioni)
            riga.Campo(p);
        const QByteArray& nome = nomi.Nome(SenzaSpaziPalmare(triangoli.Grezzo(r, modello)));
        riga.Aggiungi(std::string_view(nome.constData(), size_t(nome.size())));
        uscita.RigaWindows1252(riga.Testo);
    }
}

} // namespace

QString FileEsportazionePalmare() {
    return StatoCAD.CartellaTesti + LavoroDaEsportare() + ".vce";
}

bool ScriviFilePalmare(const QString& file) {
    Clessidra clessidra;
    const FaseAttesa attesa(Traduci("Esportazione file Velmar CE..."), 0, 1000);
    ScritturaFileStampa uscita(file);
    NomiModelliPalmare nomi;
    const QString base = GlobaliLavoro.CartellaLavori + LavoroDaEsportare();
    Tabella tabella;
    if (ApriTabella(tabella, base + ".vew") == 0) {
        ScriviPuntiPalmare(tabella, nomi, uscita, attesa);
        tabella.Abbandona();
    }
    if (ApriTabella(tabella, base + ".vet") == 0) {
        ScriviTriangoliPalmare(tabella, nomi, uscita, attesa);
        tabella.Abbandona();
    }
    return uscita.Chiudi();
}

void EsportaLavoroPalmare() {
    const QString file = FileEsportazionePalmare();
    if (!ScriviFilePalmare(file)) {
        MostraErrore(TraduciFormato("Errore durante la scrittura del file %s", {file}),
                     MB_OK | MB_ICONERROR);
        return;
    }
    if (MostraMessaggioDomanda(TraduciFormato("Editare il file %s?", {file}), 4) == IDYES)
        ApriFileEditor(file, QStringLiteral("Courier New"), false, true);
}
