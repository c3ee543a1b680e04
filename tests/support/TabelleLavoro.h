#pragma once
// A job "CAVA" whose points, triangles and boundary and break-line tables the test fills
// row by row, made from the shipped STRUCT.INF; and what python3-dbfread reads back.
#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "support/ProcessoFiglio.h"
#include "survey/dtm/VELClassi.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

struct PuntoProva {
    QString Num;
    double Est = 0, Nord = 0;
    std::vector<double> Quote{}; // QUOTA1, QUOTA2 ...; missing ones unknown
};

struct TriangoloProva {
    QString A, B, C;
    QString Modello = QStringLiteral("QUOTA1");
};

struct LineaProva {
    QString Pa, Pb;
    QString Tipo = QStringLiteral("D");
    QString Modello = QStringLiteral("QUOTA1");
};

// Appends the points to the open points table, with 999999.999 in the models they lack.
inline void ScriviPuntiProva(Tabella& punti, std::initializer_list<PuntoProva> nuovi) {
    const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    for (const PuntoProva& p : nuovi) {
        const int r = punti.Aggiungi();
        ASSERT_TRUE(punti.ScriviTesto(r, "NUM", p.Num));
        ASSERT_TRUE(punti.ScriviReale(r, "EST", p.Est));
        ASSERT_TRUE(punti.ScriviReale(r, "NORD", p.Nord));
        for (int m = 0; m < modelli.size(); ++m)
            ASSERT_TRUE(punti.ScriviReale(r, modelli[m],
                                          m < int(p.Quote.size()) ? p.Quote[m] : QuotaSconosciuta));
    }
}

// Appends the triangles, or the lines, to the table of that file.
inline void ScriviTriangoliProva(const QString& file, std::initializer_list<TriangoloProva> nuovi) {
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    for (const TriangoloProva& n : nuovi) {
        const int r = t.Aggiungi();
        ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_A", n.A));
        ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_B", n.B));
        ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_C", n.C));
        ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", n.Modello));
    }
    ASSERT_TRUE(t.Chiudi());
}

inline void ScriviLineeProva(const QString& file, std::initializer_list<LineaProva> nuove) {
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    for (const LineaProva& n : nuove) {
        const int r = t.Aggiungi();
        ASSERT_TRUE(t.ScriviTesto(r, "PA", n.Pa));
        ASSERT_TRUE(t.ScriviTesto(r, "PB", n.Pb));
        ASSERT_TRUE(t.ScriviTesto(r, "TPL", n.Tipo));
        ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", n.Modello));
    }
    ASSERT_TRUE(t.Chiudi());
}

// The points (i, j) round the edge of the grid from (0, 0) to (ultimaI, ultimaJ),
// counter-clockwise from (0, 0).
inline std::vector<std::pair<int, int>> PerimetroGriglia(int ultimaI, int ultimaJ) {
    std::vector<std::pair<int, int>> giro;
    for (int i = 0; i < ultimaI; ++i)
        giro.push_back({i, 0});
    for (int j = 0; j < ultimaJ; ++j)
        giro.push_back({ultimaI, j});
    for (int i = ultimaI; i > 0; --i)
        giro.push_back({i, ultimaJ});
    for (int j = ultimaJ; j > 0; --j)
        giro.push_back({0, j});
    return giro;
}

// A class table holding these rows only, created when missing.
inline void ScriviClassiProva(const QString& file, std::initializer_list<ClasseTematica> righe) {
    ASSERT_TRUE(PreparaFileClassi(file));
    Tabella t;
    ASSERT_TRUE(t.Apri(file));
    ASSERT_TRUE(t.Azzera());
    for (const ClasseTematica& c : righe) {
        const int r = t.Aggiungi();
        ASSERT_TRUE(t.ScriviReale(r, "MINIMO", c.Minimo));
        ASSERT_TRUE(t.ScriviReale(r, "MASSIMO", c.Massimo));
        ASSERT_TRUE(t.ScriviIntero(r, "COLORE", c.Colore));
    }
    ASSERT_TRUE(t.Chiudi());
}

// What python3-dbfread reads of a lines table, each line as "PA-PB", and of a triangles
// table, each triangle as "A,B,C".
inline QStringList LineeDaFuori(const QString& file) {
    return RecordUnitiDaFuori(file, {"PA", "PB"}, "-");
}
inline QStringList TriangoliDaFuori(const QString& file) {
    return RecordUnitiDaFuori(file, {"VERTICE_A", "VERTICE_B", "VERTICE_C"}, ",");
}

// What python3-dbfread reads of the rows of a lines or triangles table whose model is one of
// `modelli` (with `altri`, of those whose model is none of them), in table order.
inline QList<QMap<QString, QString>>
RigheModelliDaFuori(const QString& file, const QStringList& modelli, bool altri = false) {
    QList<QMap<QString, QString>> righe;
    for (const QMap<QString, QString>& r : RecordDaFuori(file))
        if (modelli.contains(r.value("QUOTA")) != altri)
            righe << r;
    return righe;
}

// The mean elevation over the plan of triangle rows as read from outside (XA..ZC): each
// triangle's plan area times the mean of its three elevations, over the whole area.
inline double QuotaMediaDaFuori(const QList<QMap<QString, QString>>& triangoli) {
    double area = 0, volume = 0;
    for (const QMap<QString, QString>& t : triangoli) {
        const auto v = [&](const char* c) { return t.value(c).toDouble(); };
        const double a = std::abs((v("XB") - v("XA")) * (v("YC") - v("YA")) -
                                  (v("XC") - v("XA")) * (v("YB") - v("YA"))) /
                         2;
        area += a;
        volume += a * (v("ZA") + v("ZB") + v("ZC")) / 3;
    }
    return volume / area;
}

// The bytes of a job's points, lines and triangles tables (`base` followed by .vew, .vec,
// .vet, whatever the case of the files' names), by extension.
inline QMap<QString, QByteArray> ContenutoTabellePunti(const QString& base) {
    QMap<QString, QByteArray> tabelle;
    for (const char* e : {".vew", ".vec", ".vet"})
        tabelle[e] = ContenutoFile(RisolviPercorso(base + e));
    return tabelle;
}

// The same with the model-information table (.vef), for the commands that add a model.
inline QMap<QString, QByteArray> ContenutoTabelleModelli(const QString& base) {
    QMap<QString, QByteArray> tabelle = ContenutoTabellePunti(base);
    tabelle[".vef"] = ContenutoFile(RisolviPercorso(base + ".vef"));
    return tabelle;
}

// Every file of a folder, hidden ones too, by name: what a change of a job left there.
inline QMap<QString, QByteArray> ContenutoCartella(const QString& cartella) {
    QMap<QString, QByteArray> file;
    const QDir dir(cartella);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden))
        file[nome] = ContenutoFile(dir.filePath(nome));
    return file;
}

// The names of the files that differ between two states of a folder, in name order.
inline QStringList DifferenzeCartella(const QMap<QString, QByteArray>& a,
                                      const QMap<QString, QByteArray>& b) {
    QStringList nomi;
    for (const QString& nome : a.keys() + b.keys())
        if (a.value(nome) != b.value(nome) && !nomi.contains(nome))
            nomi.append(nome);
    nomi.sort();
    return nomi;
}

// The folder made to hold exactly these files.
inline void RipristinaCartella(const QString& cartella, const QMap<QString, QByteArray>& stato) {
    const QDir dir(cartella);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden))
        if (!stato.contains(nome))
            QFile::remove(dir.filePath(nome));
    for (auto [nome, byte] : stato.asKeyValueRange()) {
        QFile file(dir.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(byte);
    }
}

// `operazione` (true when it got through) run once whole, then again with each of its file
// steps in the jobs folder failing in turn, the folder put back as before every run and the job
// `lavoro` opened again after it (which finishes a change already decided): every file of the
// folder must then be as before, byte for byte, or as after the whole run, and some failure
// must leave it as before. The folder ends as after the whole run, which is returned.
inline QMap<QString, QByteArray> GuastoAOgniPasso(const QString& lavoro,
                                                  const std::function<bool()>& operazione) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoCartella(cartella);
    EXPECT_TRUE(operazione());
    EXPECT_TRUE(RecuperaLavoro(lavoro));
    const QMap<QString, QByteArray> dopo = ContenutoCartella(cartella);
    bool comePrima = false;
    for (int passo = 1; passo < 100; ++passo) {
        RipristinaCartella(cartella, prima);
        ProgrammaGuasto(passo, ModoGuasto::Errore, cartella);
        operazione();
        const bool guasto = PassiFileEseguiti() >= passo;
        ProgrammaGuasto(0);
        EXPECT_TRUE(RecuperaLavoro(lavoro)) << passo;
        const QMap<QString, QByteArray> ora = ContenutoCartella(cartella);
        EXPECT_TRUE(ora == prima || ora == dopo) << "passo " << passo;
        comePrima = comePrima || ora == prima;
        if (!guasto)
            break;
    }
    EXPECT_TRUE(comePrima);
    EXPECT_EQ(ContenutoCartella(cartella), dopo);
    return dopo;
}

// `operazione` run whole in a child process, then again stopped, as a kill stops the program,
// at the first file step in the jobs folder after the commit record of the job `lavoro` is
// written; `lavoro` is opened again after it (which finishes the change). The folder must then
// be as after the whole run, byte for byte.
inline void InterrottaDopoIlRegistro(const QString& lavoro,
                                     const std::function<void()>& operazione) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    const QMap<QString, QByteArray> prima = ContenutoCartella(cartella);
    ASSERT_EQ(EseguiInFiglio(operazione), 0);
    const QMap<QString, QByteArray> dopo = ContenutoCartella(cartella);
    const QString registro = RisolviPercorso(cartella + lavoro + ".jnl");
    for (int passo = 1;; ++passo) {
        ASSERT_LT(passo, 100) << "no commit record written";
        RipristinaCartella(cartella, prima);
        ASSERT_EQ(EseguiInFiglio([&] {
                      ProgrammaGuasto(passo, ModoGuasto::Uscita, cartella);
                      operazione();
                  }),
                  CodiceUscitaGuasto)
            << "passo " << passo;
        if (QFile::exists(registro))
            break;
    }
    EXPECT_TRUE(RecuperaLavoro(lavoro));
    EXPECT_EQ(DifferenzeCartella(ContenutoCartella(cartella), dopo), QStringList());
}

class TestConTabelleLavoro : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        CreaTabelle();
    }

    static void CreaTabelle() {
        ASSERT_EQ(CreaTabellaDaStruct("PUNTI", File(".vew")), 0);
        ASSERT_EQ(CreaTabellaDaStruct("TRIANGOLI", File(".vet")), 0);
        ASSERT_EQ(CreaTabellaDaStruct("CONTORNI", File(".vec")), 0);
    }

    // Gives the job its record in the jobs archive, which the lookups of models by display
    // name read, keeping the tables made above (and their file names).
    void IscriviLavoroInArchivio() {
        for (const char* e : {".vew", ".vet", ".vec"})
            ASSERT_TRUE(QFile::remove(File(e)));
        CreaLavoroCorrente("CAVA");
        const QDir lavori(GlobaliLavoro.CartellaLavori);
        for (const char* e : {".vew", ".vet", ".vec"})
            for (const QString& nome : lavori.entryList({"CAVA*"}, QDir::Files))
                if (nome.compare(QStringLiteral("CAVA") + e, Qt::CaseInsensitive) == 0 &&
                    lavori.filePath(nome) != File(e)) {
                    ASSERT_TRUE(QFile::rename(lavori.filePath(nome), File(e)));
                }
    }

    // Empty tables again for the next case of a table-driven test; what the interface
    // showed and the answers left unused are forgotten.
    void Ricomincia() {
        CreaTabelle();
        Ui.Messaggi.clear();
        Ui.StoriaAttesa.clear();
        Ui.TastiEsc.clear();
        Ui.Risposte.clear();
    }

    static QString File(const char* estensione) {
        return GlobaliLavoro.CartellaLavori + "CAVA" + estensione;
    }

    // `operazione` run with Esc confirmed in the triangulation of a model: it polls there, the
    // jobs folder stays as it was, byte for byte, and the user is told that the triangles did
    // not change and, last, `esito`.
    void EscNellaTriangolazione(const std::function<void()>& operazione, const QString& esito) {
        const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
        Ui.Righe.clear();
        Ui.EscInFase = "Elaborazione triangoli strato/modello";
        Ui.Risposte.enqueue(IDYES); // stop
        operazione();
        EXPECT_TRUE(Ui.EscInFase.isEmpty()) << "no poll in the phase";
        EXPECT_EQ(DifferenzeCartella(ContenutoCartella(GlobaliLavoro.CartellaLavori), prima),
                  QStringList());
        EXPECT_TRUE(Ui.Righe.contains("Elaborazione interrotta: triangoli non modificati"));
        EXPECT_EQ(Ui.Righe.value(Ui.Righe.size() - 1), esito);
    }

    // Adds model columns until the points table has `quanti`.
    static void Modelli(int quanti) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        while (ContaModelliTabella(punti) < quanti)
            ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
    }

    static void ScriviPunti(Tabella& punti, std::initializer_list<PuntoProva> nuovi) {
        ScriviPuntiProva(punti, nuovi);
    }

    static void Punti(std::initializer_list<PuntoProva> nuovi) {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(File(".vew")));
        ScriviPunti(punti, nuovi);
        ASSERT_TRUE(punti.Chiudi());
    }

    static void Triangoli(std::initializer_list<TriangoloProva> nuovi) {
        ScriviTriangoliProva(File(".vet"), nuovi);
    }

    // The job's triangles replaced by these, with their names, coordinates and models.
    static void TriangoliCompleti(const std::vector<ITri>& nuovi) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        ASSERT_TRUE(t.Azzera());
        for (const ITri& n : nuovi) {
            const int r = t.Aggiungi();
            const std::pair<const char*, double> numeri[] = {
                {"XA", n.XA}, {"YA", n.YA}, {"ZA", n.ZA}, {"XB", n.XB}, {"YB", n.YB},
                {"ZB", n.ZB}, {"XC", n.XC}, {"YC", n.YC}, {"ZC", n.ZC}};
            for (const auto& [campo, valore] : numeri)
                ASSERT_TRUE(t.ScriviReale(r, campo, valore));
            ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_A", n.VERTICE_A));
            ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_B", n.VERTICE_B));
            ASSERT_TRUE(t.ScriviTesto(r, "VERTICE_C", n.VERTICE_C));
            ASSERT_TRUE(t.ScriviTesto(r, "QUOTA", n.QUOTA));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    static void Linee(std::initializer_list<LineaProva> nuove) {
        ScriviLineeProva(File(".vec"), nuove);
    }

    // The import `importa` (ImportaFileAscii, ImportaGpsLog ...) of the request on the job's
    // points table, opened for it and closed after: its result.
    template <class Richiesta, class Importa>
    static auto ImportaNeiPunti(const Richiesta& richiesta, Importa importa) {
        Tabella punti;
        EXPECT_TRUE(punti.Apri(File(".vew")));
        const auto risultato = importa(punti, richiesta);
        EXPECT_TRUE(punti.Chiudi());
        return risultato;
    }

    // The lines a check appended after its header and separator.
    QStringList Segnalazioni() const { return Errori.mid(2); }

    // The check (run on a new list) finds exactly `righe` after its header, with result 1
    // (0 when there are none), and leaves `colonne` in the table `file` as python3-dbfread
    // reads it.
    void AttendiControllo(const std::function<int()>& controlla, const QStringList& righe,
                          const QString& file,
                          const std::vector<std::pair<QString, QStringList>>& colonne) {
        Errori = {};
        EXPECT_EQ(controlla(), righe.isEmpty() ? 0 : 1);
        EXPECT_EQ(Segnalazioni(), righe);
        const TabellaLetta letti = LeggiDaFuori(file);
        for (const auto& [campo, valori] : colonne)
            EXPECT_EQ(letti.Colonna(campo), valori) << campo.toStdString();
    }

    // The Esc key as the checks will poll it, one answer per poll.
    void Esc(std::initializer_list<bool> tasti) {
        Ui.TastiEsc.clear();
        for (bool premuto : tasti)
            Ui.TastiEsc.enqueue(premuto);
    }

    // The live records of a table as python3-dbfread reads it (one run of the reader).
    struct TabellaLetta {
        QStringList Campi;
        QList<QStringList> Record;

        QStringList Colonna(const QString& campo) const {
            const qsizetype posizione = Campi.indexOf(campo);
            EXPECT_GE(posizione, 0) << campo.toStdString();
            QStringList colonna;
            for (const QStringList& record : Record)
                colonna.append(record.value(posizione));
            return colonna;
        }
    };

    static TabellaLetta LeggiDaFuori(const QString& file) {
        const QStringList letto = LettoDaFuori({file}).value(file);
        TabellaLetta tabella;
        if (letto.isEmpty())
            return tabella;
        for (const QString& campo : letto.first().mid(QStringLiteral("CAMPI ").size()).split(';'))
            tabella.Campi.append(campo.section(',', 0, 0));
        for (const QString& record : letto.mid(1))
            tabella.Record.append(record.split('|'));
        return tabella;
    }

    static QStringList ColonnaDaFuori(const QString& file, const QString& campo) {
        return LeggiDaFuori(file).Colonna(campo);
    }

    QStringList Errori; // the list the checks append to
};
