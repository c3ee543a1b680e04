#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"

#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELVolumiCancTriang.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>
#include <vector>

namespace {

constexpr double SogliaRigenera = 1e-7;

enum class Volume { Zero, Sterro, Riporto, Misto };

// Cut and fill of a triangle row, each from the whole triangle or, where that is below the
// tolerance, from the sum of its three parts.
Volume VolumeTriangolo(SterroRiportoRiga& volumi, int r) {
    volumi.Leggi(r);
    const double c = volumi.Sterro0 < SogliaRigenera ? volumi.SterroPezzi : volumi.Sterro0;
    const double f = volumi.Riporto0 < SogliaRigenera ? volumi.RiportoPezzi : volumi.Riporto0;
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
    SterroRiportoRiga volumi(t);
    bool trovato = false;
    for (int r = 0; r < t.ContaRecord(); ++r) {
        if (t.Cancellato(r))
            continue;
        const Volume v = VolumeTriangolo(volumi, r);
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

// The plan of a row: its vertex names and plan positions as stored.
class PiantaTriangolo {
  public:
    explicit PiantaTriangolo(const Tabella& t) {
        for (const char* c :
             {"VERTICE_A", "XA", "YA", "VERTICE_B", "XB", "YB", "VERTICE_C", "XC", "YC"})
            Campi.push_back(t.PosizioneCampo(QString::fromLatin1(c)));
    }
    QByteArray operator()(const Tabella& t, int r) const {
        QByteArray chiave;
        for (int c : Campi)
            chiave.append(t.Grezzo(r, c).data(), qsizetype(t.Grezzo(r, c).size())).append('|');
        return chiave;
    }

  private:
    std::vector<int> Campi;
};

// The rows of the current table that the solution takes get their new "QUOTA", the others
// are marked deleted: in memory only, the table is then copied and abandoned.
bool SelezionaTriangoli(Tabella& corrente, const QString& m1, const QString& m2, int soluzione) {
    const int quota = corrente.PosizioneCampo("QUOTA");
    SterroRiportoRiga volumi(corrente);
    const PiantaTriangolo pianta(corrente);
    // A zero row of the second model that has its twin among the first model's (where the two
    // surfaces coincide) is the same ground: it goes to QUOTA1 once.
    QSet<QByteArray> zeriPrimo;
    for (int r = 0; r < corrente.ContaRecord(); ++r)
        if (!corrente.Cancellato(r) && corrente.LeggiTesto(r, quota).trimmed().toUpper() == m1 &&
            VolumeTriangolo(volumi, r) == Volume::Zero)
            zeriPrimo.insert(pianta(corrente, r));
    bool scritto = true;
    for (int r = 0; r < corrente.ContaRecord() && scritto; ++r) {
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
        if (corrente.Cancellato(r))
            continue;
        const QString modello = corrente.LeggiTesto(r, quota).trimmed().toUpper();
        QString nuovo;
        if (modello == m1 || modello == m2) {
            const Volume v = VolumeTriangolo(volumi, r);
            const bool primo = modello == m1;
            if (primo || v != Volume::Zero || !zeriPrimo.contains(pianta(corrente, r)))
                nuovo = NuovoModello(soluzione, primo, v);
        }
        scritto = nuovo.isEmpty() ? corrente.Cancella(r) : corrente.ScriviTesto(r, quota, nuovo);
    }
    return scritto;
}

// The vertices of the taken triangles (the live rows) as points, each with its elevation in
// the model of the triangles that use it and 999999.999 in the other.
bool ScriviPuntiRigenerati(const Tabella& triangoli, Tabella& punti) {
    const int quota = triangoli.PosizioneCampo("QUOTA");
    int vertici[3][4];
    const char* lettere[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        const QString v = QString::fromLatin1(lettere[k]);
        vertici[k][0] = triangoli.PosizioneCampo("VERTICE_" + v);
        vertici[k][1] = triangoli.PosizioneCampo("X" + v);
        vertici[k][2] = triangoli.PosizioneCampo("Y" + v);
        vertici[k][3] = triangoli.PosizioneCampo("Z" + v);
    }
    const int num = punti.PosizioneCampo("NUM"), descrizione = punti.PosizioneCampo("DESCRIZION");
    const int est = punti.PosizioneCampo("EST"), nord = punti.PosizioneCampo("NORD");
    const int quote[2] = {punti.PosizioneCampo("QUOTA1"), punti.PosizioneCampo("QUOTA2")};
    QHash<QString, int> righe;
    bool scritto = true;
    for (int r = 0; r < triangoli.ContaRecord() && scritto; ++r) {
        if (triangoli.Cancellato(r))
            continue;
        const int m = triangoli.LeggiTesto(r, quota).trimmed().toUpper() == "QUOTA1" ? 0 : 1;
        for (const auto& v : vertici) {
            const QString nome = triangoli.LeggiTesto(r, v[0]).trimmed().toUpper();
            auto riga = righe.constFind(nome);
            if (riga == righe.constEnd()) {
                const int p = punti.Aggiungi();
                riga = righe.insert(nome, p);
                scritto = scritto && punti.ScriviTesto(p, num, nome) &&
                          punti.ScriviTesto(p, descrizione, QString()) &&
                          punti.ScriviReale(p, est, triangoli.LeggiReale(r, v[1])) &&
                          punti.ScriviReale(p, nord, triangoli.LeggiReale(r, v[2])) &&
                          punti.ScriviReale(p, quote[1 - m], QuotaSconosciuta);
            }
            scritto = scritto && punti.ScriviReale(*riga, quote[m], triangoli.LeggiReale(r, v[3]));
        }
        if (r % 1000 == 0)
            AggiornaFinestraAttesa(AttesaProgresso, r, QString());
    }
    return scritto;
}

// The new job's triangles, then its points, written in its prepared tables; the result of the
// first failure, 0 when done. The current job's table is changed in memory only and never
// written.
int CompilaLavoroRigenerato(LavoriNuovi& nuovi, const QString& percorso, const QString& m1,
                            const QString& m2, int soluzione) {
    const QString nuovo = QFileInfo(percorso).completeBaseName();
    Tabella corrente;
    if (!corrente.Apri(FileLavoroRigenera(GlobaliLavoro.NomeLavoro, ".vet")))
        return AvvisaRigenera("Attenzione: impossibile accedere al lavoro corrente (6)", 6);
    AggiornaFinestraAttesa(AttesaApri, corrente.ContaRecord(),
                           Traduci("Rigenerazione modelli in corso..."));
    const bool scritti = SelezionaTriangoli(corrente, m1, m2, soluzione) &&
                         corrente.CopiaIn(nuovi.Preparato(FileLavoroRigenera(nuovo, ".vet")),
                                          QStringLiteral(".NOT. DELETED()"));
    if (!scritti) {
        const QString errore = corrente.Errore();
        corrente.Abbandona();
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        MostraErrore(errore, MB_OK | MB_ICONERROR);
        return AvvisaRigenera("Attenzione: impossibile accedere al nuovo lavoro (9)", 9);
    }
    Tabella punti;
    if (!punti.Apri(nuovi.Preparato(percorso))) {
        corrente.Abbandona();
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return AvvisaRigenera("Attenzione: impossibile accedere la nuovo lavoro (7)", 7);
    }
    const int modello = AggiungiModelloPunti(punti, nuovo, true, 0, QuotaSconosciuta);
    if (modello > 0) {
        corrente.Abbandona();
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        return AvvisaRigenera("Attenzione: impossibile aggiungere un nuovo strato/modello al "
                              "nuovo lavoro (8)",
                              8);
    }
    // Named after its column, as a model added to a job is.
    nuovi.NomeModello(percorso, QStringLiteral("QUOTA%1").arg(-modello),
                      Traduci("QUOTA") + QString::number(-modello));
    AggiornaFinestraAttesa(AttesaMessaggio, 0, Traduci("Salvataggio nuovi dati..."));
    const bool righe = ScriviPuntiRigenerati(corrente, punti);
    corrente.Abbandona();
    const bool scritto = righe && punti.Chiudi();
    const QString errore = punti.Errore();
    punti.Abbandona();
    AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    if (scritto)
        return 0;
    MostraErrore(errore, MB_OK | MB_ICONERROR);
    return 9;
}

} // namespace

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
    // Nothing of the new job is in the jobs folder before its commit.
    LavoriNuovi nuovi(Traduci("Rigenerazione modelli"));
    QString percorso;
    const QString nuovo = PreparaLavoroDaScelta(nuovi, scelta.NomeLavoro, percorso);
    if (nuovo.isEmpty())
        return 4;
    Clessidra clessidra;
    if (const int esito = CompilaLavoroRigenerato(nuovi, percorso, m1, m2, scelta.Soluzione);
        esito != 0) {
        LavoroNonCreato(nuovo);
        return esito;
    }
    if (!ConfermaLavoroNuovo(nuovi, nuovo))
        return 9;
    ProponiLavoroCorrente(nuovo);
    return 0;
}

int RigeneraNuoviModelli() {
    const std::optional<SceltaModelliLavoro> scelta = ServiziRilievo.DialogoRigenModelli();
    if (!scelta)
        return 1;
    return RigeneraModelli(*scelta);
}
