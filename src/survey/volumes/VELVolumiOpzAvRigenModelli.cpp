#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"

#include "foundation/FinestraAttesa.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace {

DialogoRigenModelli DialogoRigenerazione = nullptr;

constexpr double SogliaRigenera = 1e-7;

enum class Volume { Zero, Sterro, Riporto, Misto };

// Cut and fill of a triangle row, each from its piece 0 or, where that is below the
// tolerance, from the sum of its pieces 1 to 3.
Volume VolumeTriangolo(const Tabella& t, int r) {
    double c = std::abs(t.LeggiReale(r, "STERRO"));
    if (c < SogliaRigenera)
        c = std::abs(t.LeggiReale(r, "STERRO1")) + std::abs(t.LeggiReale(r, "STERRO2")) +
            std::abs(t.LeggiReale(r, "STERRO3"));
    double f = std::abs(t.LeggiReale(r, "RIPORTO"));
    if (f < SogliaRigenera)
        f = std::abs(t.LeggiReale(r, "RIPORTO1")) + std::abs(t.LeggiReale(r, "RIPORTO2")) +
            std::abs(t.LeggiReale(r, "RIPORTO3"));
    if (c < SogliaRigenera && f < SogliaRigenera)
        return Volume::Zero;
    if (c > SogliaRigenera && f > SogliaRigenera)
        return Volume::Misto;
    return c > SogliaRigenera ? Volume::Sterro : Volume::Riporto;
}

int AvvisaRigenera(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

QString FileLavoroRigenera(const QString& lavoro, const char* estensione) {
    return GlobaliLavoro.CartellaLavori + lavoro + estensione;
}

// Whether every row carries only cut, only fill or neither, and some row carries either;
// 1 when the table cannot be opened.
int ControllaTriangoliScomposti() {
    Tabella t;
    if (!t.Apri(FileLavoroRigenera(GlobaliLavoro.NomeLavoro, ".vet")))
        return AvvisaRigenera("Attenzione: impossibile accedere all'archivio dei triangoli (1)", 1);
    Clessidra clessidra;
    bool trovato = false;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        const Volume v = VolumeTriangolo(t, r);
        if (v == Volume::Misto) {
            trovato = false;
            break;
        }
        trovato = trovato || v != Volume::Zero;
    }
    if (trovato)
        return 0;
    return AvvisaRigenera("Attenzione: impossibile rigenerare i nuovi modelli! I triangoli non "
                          "sono stati scomposti (2)",
                          2);
}

// The new "QUOTA" of a row of the models, empty when the solution does not take it.
QString NuovoModello(int soluzione, bool primo, Volume v) {
    const QString quota1 = QStringLiteral("QUOTA1"), quota2 = QStringLiteral("QUOTA2");
    if (v == Volume::Zero)
        return quota1;
    switch (soluzione) {
    case 0:
        return (primo ? v == Volume::Riporto : v == Volume::Sterro) ? quota1 : QString();
    case 2:
        return (primo ? v == Volume::Sterro : v == Volume::Riporto) ? quota1 : QString();
    case 1:
        return primo ? quota1 : v == Volume::Sterro ? quota2 : QString();
    default:
        return primo ? quota1 : v == Volume::Riporto ? quota2 : QString();
    }
}

constexpr const char* CampiCopiati[] = {
    "VERTICE_A", "XA",       "YA",       "ZA",       "VERTICE_B", "XB",        "YB",      "ZB",
    "VERTICE_C", "XC",       "YC",       "ZC",       "AREA",      "AREA_INCL", "AREA1",   "AREA2",
    "AREA3",     "NZA",      "NZB",      "NZC",      "STERRO",    "STERRO1",   "STERRO2", "STERRO3",
    "RIPORTO",   "RIPORTO1", "RIPORTO2", "RIPORTO3", "ZR1",       "ZR2",       "ZR3",     "TMP"};

// The plan of a row: its vertex names and plan positions as stored.
QByteArray PiantaTriangolo(const Tabella& t, int r) {
    QByteArray chiave;
    for (const char* c :
         {"VERTICE_A", "XA", "YA", "VERTICE_B", "XB", "YB", "VERTICE_C", "XC", "YC"})
        chiave += t.LeggiGrezzo(r, c) + '|';
    return chiave;
}

// The rows the solution takes, appended to the new triangle table.
bool CopiaTriangoli(const Tabella& corrente, Tabella& nuova, const QString& m1, const QString& m2,
                    int soluzione) {
    // A zero row of the second model that has its twin among the first model's (where the two
    // surfaces coincide) is the same ground: it goes to QUOTA1 once.
    QSet<QByteArray> zeriPrimo;
    const int quota = corrente.PosizioneCampo("QUOTA");
    for (int r = 0; r < corrente.ContaRecord(); ++r)
        if (!corrente.Cancellato(r) && corrente.LeggiTesto(r, quota).trimmed().toUpper() == m1 &&
            VolumeTriangolo(corrente, r) == Volume::Zero)
            zeriPrimo.insert(PiantaTriangolo(corrente, r));
    bool scritto = true;
    for (int r = 0; r < corrente.ContaRecord() && scritto; ++r) {
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
        const QString modello = corrente.LeggiTesto(r, quota).trimmed().toUpper();
        if (corrente.Cancellato(r) || (modello != m1 && modello != m2))
            continue;
        const Volume v = VolumeTriangolo(corrente, r);
        const bool primo = modello == m1;
        const QString nuovo = NuovoModello(soluzione, primo, v);
        if (nuovo.isEmpty() ||
            (!primo && v == Volume::Zero && zeriPrimo.contains(PiantaTriangolo(corrente, r))))
            continue;
        const int n = nuova.Aggiungi();
        for (const char* campo : CampiCopiati) {
            const int da = corrente.PosizioneCampo(campo);
            if (da < 0 || nuova.PosizioneCampo(campo) < 0)
                continue;
            scritto = scritto && (corrente.Struttura()[da].Tipo == 'C'
                                      ? nuova.ScriviTesto(n, campo, corrente.LeggiTesto(r, da))
                                      : nuova.ScriviReale(n, campo, corrente.LeggiReale(r, da)));
        }
        scritto = scritto && nuova.ScriviTesto(n, "QUOTA", nuovo);
    }
    return scritto;
}

// The vertices of the new triangles as points, each with its elevation in the model of the
// triangles that use it and 999999.999 in the other.
bool ScriviPuntiRigenerati(const Tabella& triangoli, Tabella& punti) {
    QHash<QString, int> righe;
    bool scritto = true;
    for (int r = 0; r < triangoli.ContaRecord() && scritto; ++r) {
        const QString modello = triangoli.LeggiTesto(r, "QUOTA").trimmed().toUpper();
        const QString altro = modello == QStringLiteral("QUOTA1") ? QStringLiteral("QUOTA2")
                                                                  : QStringLiteral("QUOTA1");
        for (const char* v : {"A", "B", "C"}) {
            const QString nome =
                triangoli.LeggiTesto(r, QStringLiteral("VERTICE_") + v).trimmed().toUpper();
            const double z = triangoli.LeggiReale(r, QStringLiteral("Z") + v);
            auto riga = righe.constFind(nome);
            if (riga == righe.constEnd()) {
                const int p = punti.Aggiungi();
                riga = righe.insert(nome, p);
                scritto =
                    scritto && punti.ScriviTesto(p, "NUM", nome) &&
                    punti.ScriviTesto(p, "DESCRIZION", QString()) &&
                    punti.ScriviReale(p, "EST", triangoli.LeggiReale(r, QStringLiteral("X") + v)) &&
                    punti.ScriviReale(p, "NORD",
                                      triangoli.LeggiReale(r, QStringLiteral("Y") + v)) &&
                    punti.ScriviReale(p, altro, QuotaSconosciuta);
            }
            scritto = scritto && punti.ScriviReale(*riga, modello, z);
        }
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
    }
    return scritto;
}

// The new job's triangles, then its points; the result of the first failure, 0 when done.
int CompilaLavoroRigenerato(const QString& nuovo, const QString& m1, const QString& m2,
                            int soluzione) {
    Tabella triangoli, corrente;
    if (!triangoli.Apri(FileLavoroRigenera(nuovo, ".vet")))
        return AvvisaRigenera("Attenzione: impossibile accedere la nuovo lavoro (5)", 5);
    if (!corrente.Apri(FileLavoroRigenera(GlobaliLavoro.NomeLavoro, ".vet")))
        return AvvisaRigenera("Attenzione: impossibile accedere al lavoro corrente (6)", 6);
    AggiornaFinestraAttesa(AttesaApri, corrente.ContaRecord(),
                           Traduci("Rigenerazione modelli in corso..."));
    bool scritto = CopiaTriangoli(corrente, triangoli, m1, m2, soluzione);
    corrente.Abbandona();
    Tabella punti;
    if (!punti.Apri(FileLavoroRigenera(nuovo, ".vew"))) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return AvvisaRigenera("Attenzione: impossibile accedere la nuovo lavoro (7)", 7);
    }
    if (AggiungiModelloPunti(punti, nuovo, true, 0, QuotaSconosciuta) > 0) {
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return AvvisaRigenera("Attenzione: impossibile aggiungere un nuovo strato/modello al "
                              "nuovo lavoro (8)",
                              8);
    }
    AggiornaFinestraAttesa(AttesaMassimo, triangoli.ContaRecord(), QString());
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Salvataggio nuovi dati..."));
    scritto = scritto && ScriviPuntiRigenerati(triangoli, punti);
    const QString errore = triangoli.Errore().isEmpty() ? punti.Errore() : triangoli.Errore();
    scritto = triangoli.Chiudi() && punti.Chiudi() && scritto;
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (scritto)
        return 0;
    MostraErrore(errore.isEmpty() ? Traduci("Attenzione: impossibile accedere al nuovo lavoro (9)")
                                  : errore,
                 MB_OK | MB_ICONERROR);
    return 9;
}

} // namespace

void ImpostaDialogoRigenModelli(DialogoRigenModelli dialogo) {
    DialogoRigenerazione = dialogo;
}

int RigeneraModelli(const SceltaModelliLavoro& scelta) {
    if (!Tabella().Apri(ArchivioLavori()))
        return AvvisaRigenera("Attenzione: impossibile accedere all'archivio dei lavori (3)", 3);
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    const QString m1 = CercaCampoModello(nullptr, lavoro, scelta.Strato1).trimmed().toUpper();
    if (m1.isEmpty())
        return AvvisaRigenera("Attenzione: impossibile accedere allo strato/modello 1", 2);
    const QString m2 = CercaCampoModello(nullptr, lavoro, scelta.Strato2).trimmed().toUpper();
    if (m2.isEmpty())
        return AvvisaRigenera("Attenzione: impossibile accedere allo strato/modello 2", 3);
    if (const int controllo = ControllaTriangoliScomposti(); controllo != 0)
        return controllo;
    int esito = 0;
    const QString nuovo = CreaLavoroDaScelta(
        scelta.NomeLavoro, "Attenzione: impossibile accedere all'archivio dei lavori (3)", esito);
    if (nuovo.isEmpty())
        return esito;
    ScriviNomeModello(nuovo, Traduci("QUOTA1"), QStringLiteral("QUOTA1"));
    Clessidra clessidra;
    esito = CompilaLavoroRigenerato(nuovo, m1, m2, scelta.Soluzione);
    if (esito != 0) {
        TogliLavoroIncompleto(nuovo);
        return esito;
    }
    ProponiLavoroCorrente(nuovo);
    return 0;
}

int RigeneraNuoviModelli() {
    const std::optional<SceltaModelliLavoro> scelta =
        DialogoRigenerazione ? DialogoRigenerazione() : std::optional<SceltaModelliLavoro>();
    if (!scelta)
        return 1;
    return RigeneraModelli(*scelta);
}
