/*
 * Copies, prunes or replaces the boundary and break lines of one model using those of another,
 * working on table rows held in memory until one transaction writes them. CopiaContorni turns the
 * chosen names into column names, opens the tables, lets one of the Tipo functions delete and
 * duplicate rows while it counts them, then commits and reports. LineeCopia must be built before
 * the first copy, because it freezes the row count that bounds the loops. The type 3 path first
 * builds a new points table in a temporary file, which takes the place of the job's own at the
 * commit.
 */
#include "survey/dtm/VELDTMCopiaCont.h"

#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>
#include <unordered_set>

namespace {

// The fields of the line table, by position.
struct CampiLinea {
    // Positions are looked up once here, so the row loops read by number instead of searching
    // names; a negative position marks a missing field.
    explicit CampiLinea(const Tabella& t)
        : PA(t.PosizioneCampo("PA")), PB(t.PosizioneCampo("PB")), TPL(t.PosizioneCampo("TPL")),
          Quota(t.PosizioneCampo("QUOTA")), XA(t.PosizioneCampo("XA")), YA(t.PosizioneCampo("YA")),
          ZA(t.PosizioneCampo("ZA")), XB(t.PosizioneCampo("XB")), YB(t.PosizioneCampo("YB")),
          ZB(t.PosizioneCampo("ZB")) {}
    // CopiaContorni checks this before any row is read, so the functions below use the positions
    // without testing them again.
    bool Completi() const {
        return PA >= 0 && PB >= 0 && TPL >= 0 && Quota >= 0 && XA >= 0 && YA >= 0 && ZA >= 0 &&
               XB >= 0 && YB >= 0 && ZB >= 0;
    }
    int PA, PB, TPL, Quota, XA, YA, ZA, XB, YB, ZB;
};

// The line table of the job with what the operation asks of its rows.
class LineeCopia {
  public:
    // The row count is taken here, so an instance made after a Duplica would count copies as
    // original rows.
    explicit LineeCopia(Tabella& t) : T(t), Campi(t), Originali(t.ContaRecord()) {}

    bool Viva(int r) const { return !T.Cancellato(r); }
    QString Modello(int r) const { return T.LeggiTesto(r, Campi.Quota).trimmed().toUpper(); }
    QString Tipo(int r) const { return T.LeggiTesto(r, Campi.TPL).trimmed().toUpper(); }
    // Both arguments must already be trimmed and in capitals, since the normalising is done on the
    // table's text alone.
    bool Appartiene(int r, const QString& modello, const QString& tipo) const {
        return Viva(r) && Modello(r) == modello && Tipo(r) == tipo;
    }
    // A copy of the row (every field) for the model; its row.
    int Copia(int r, const QString& modello) {
        const int nuova = T.Duplica(r);
        // The model field is the one thing changed: the copy keeps the type, the end names and the
        // coordinates of its source.
        T.ScriviTesto(nuova, Campi.Quota, modello);
        return nuova;
    }

    Tabella& T;
    const CampiLinea Campi;
    // The rows there were when the work began: the copies made since are never looked at.
    const int Originali;
};

// Lines by their plan ends, the pair in a fixed order so that a line reversed is the same.
class InsiemeLinee {
  public:
    void Aggiungi(const LineeCopia& l, int r) { Chiavi.insert(Chiave(l, r)); }
    bool Contiene(const LineeCopia& l, int r) const { return Chiavi.count(Chiave(l, r)) > 0; }

  private:
    // The defaulted equality compares the doubles exactly, with no tolerance: an end at 10 and one
    // at 10.0000001 make different lines. Elevations are left out, so lines at different heights
    // can still coincide.
    struct Estremi {
        double X1, Y1, X2, Y2;
        bool operator==(const Estremi&) const = default;
    };
    struct Hash {
        size_t operator()(const Estremi& e) const {
            size_t h = 0;
            // Each value is mixed in after multiplying what came before, so the hash depends on
            // the order of the ends; Chiave must therefore fix that order first.
            for (double v : {e.X1, e.Y1, e.X2, e.Y2})
                h = h * 1000003u ^ std::hash<double>()(v);
            return h;
        }
    };
    static Estremi Chiave(const LineeCopia& l, int r) {
        const Tabella& t = l.T;
        const double xa = t.LeggiReale(r, l.Campi.XA), ya = t.LeggiReale(r, l.Campi.YA);
        const double xb = t.LeggiReale(r, l.Campi.XB), yb = t.LeggiReale(r, l.Campi.YB);
        // The end with the smaller X goes first, the smaller Y deciding a tie: (5,2)-(1,7) and
        // (1,7)-(5,2) both give the key 1, 7, 5, 2.
        if (xa < xb || (xa == xb && ya <= yb))
            return {xa, ya, xb, yb};
        return {xb, yb, xa, ya};
    }
    std::unordered_set<Estremi, Hash> Chiavi;
};

// The comparison set: the live lines that are not of model `escluso` nor break lines of model
// `senzaDisc`.
InsiemeLinee InsiemeDiConfronto(const LineeCopia& l, const QString& escluso,
                                const QString& senzaDisc) {
    InsiemeLinee insieme;
    // Lines of third models enter whatever their type, whereas those of `senzaDisc` enter unless
    // they are break lines. Tipo1 excludes model 2 and Tipo2 model 1, so that the lines under test
    // cannot match themselves.
    for (int r = 0; r < l.Originali; ++r)
        if (l.Viva(r) && l.Modello(r) != escluso && !l.Appartiene(r, senzaDisc, LineaDiscontinuita))
            insieme.Aggiungi(l, r);
    return insieme;
}

// Fills the end points' elevations of copied lines into a model column of the points table,
// where the point has none; points found by their whole name.
class QuoteEstremi {
  public:
    QuoteEstremi(Tabella& punti, const QString& colonna)
        : Punti(punti), Colonna(punti.PosizioneCampo(colonna)) {
        const int num = punti.PosizioneCampo("NUM");
        // Walking backwards lets the lowest row win, because insert replaces an existing entry:
        // with "12" on rows 3 and 8, row 8 goes in first and row 3 then overwrites it.
        for (int r = punti.ContaRecord() - 1; r >= 0; --r)
            if (!punti.Cancellato(r))
                Righe.insert(punti.LeggiTesto(r, num).trimmed(), r);
    }
    // The number of end points whose elevation was set.
    int CompletaEstremi(const LineeCopia& l, int r) {
        // The result is 0, 1 or 2. A point shared by two copied lines normally counts once, since
        // the second line finds its elevation already set.
        return Imposta(l.T.LeggiTesto(r, l.Campi.PA).trimmed(), l.T.LeggiReale(r, l.Campi.ZA)) +
               Imposta(l.T.LeggiTesto(r, l.Campi.PB).trimmed(), l.T.LeggiReale(r, l.Campi.ZB));
    }

  private:
    // An elevation already known is kept. The result is 1 just when the name exists, its value was
    // still the unknown one within the tolerance, and the write succeeded.
    int Imposta(const QString& nome, double quota) {
        const auto riga = Righe.constFind(nome);
        if (riga == Righe.constEnd() ||
            std::abs(Punti.LeggiReale(*riga, Colonna) - QuotaSconosciuta) > TolleranzaGeometrica)
            return 0;
        return Punti.ScriviReale(*riga, Colonna, quota) ? 1 : 0;
    }
    Tabella& Punti;
    int Colonna;
    QHash<QString, int> Righe; // name -> first row bearing it
};

// The boundary and break line counts are kept apart for the type 0 message; Punti counts the
// elevations filled in, not rows added.
struct ConteggiCopia {
    int CopiatiC = 0, CopiatiD = 0, EliminatiC = 0, EliminatiD = 0, Saltati = 0, Punti = 0;
};

// The four boxes act independently here, and lines are copied without looking for coincident ones:
// a second run without the deletion adds the same lines to model 2 again.
void Tipo0(LineeCopia& l, const QString& m1, const QString& m2, const SceltaCopiaCont& s,
           ConteggiCopia& n) {
    for (int r = 0; r < l.Originali; ++r) {
        if (!l.Viva(r) || l.Modello(r) != m2)
            continue;
        const QString tipo = l.Tipo(r);
        if ((s.ElimC && tipo == LineaContorno) || (s.ElimD && tipo == LineaDiscontinuita)) {
            l.T.Cancella(r);
            ++(tipo == LineaContorno ? n.EliminatiC : n.EliminatiD);
        }
    }
    // The models differ, so this pass never meets a row that the deletion pass handled.
    for (int r = 0; r < l.Originali; ++r) {
        if (!l.Viva(r) || l.Modello(r) != m1)
            continue;
        const QString tipo = l.Tipo(r);
        if ((s.CopiaCont && tipo == LineaContorno) || (s.CopiaDisc && tipo == LineaDiscontinuita)) {
            l.Copia(r, m2);
            ++(tipo == LineaContorno ? n.CopiatiC : n.CopiatiD);
        }
    }
}

// Each deleted line is counted as skipped too, so deleting 4 lines reports 4 in both places of the
// message.
void EliminaContorni(LineeCopia& l, const QString& modello, ConteggiCopia& n) {
    for (int r = 0; r < l.Originali; ++r)
        if (l.Appartiene(r, modello, LineaContorno)) {
            l.T.Cancella(r);
            ++n.EliminatiC, ++n.Saltati;
        }
}

// No row is added in this type: CopiatiC counts the lines of model 2 that stay. With CopiaCont
// alone neither branch runs and the lines remain unchanged.
void Tipo1(LineeCopia& l, const QString& m1, const QString& m2, const SceltaCopiaCont& s,
           ConteggiCopia& n) {
    if (s.CopiaCont && s.ElimC) {
        const InsiemeLinee confronto = InsiemeDiConfronto(l, m2, m1);
        for (int r = 0; r < l.Originali; ++r) {
            if (!l.Appartiene(r, m2, LineaContorno))
                continue;
            // With 5 boundary lines in model 2, 3 of them in the set, the counts become 3 copied,
            // 2 deleted and 2 skipped.
            if (confronto.Contiene(l, r)) {
                ++n.CopiatiC;
            } else {
                l.T.Cancella(r);
                ++n.EliminatiC, ++n.Saltati;
            }
        }
    } else if (s.ElimC) {
        EliminaContorni(l, m2, n);
    }
}

// The copies of one run replace those of the run before: the boundary lines of model 2 go,
// those of model 1 come, and the copies made now are never among the rows looked at.
void Tipo2(LineeCopia& l, QuoteEstremi& quote, const QString& m1, const QString& m2,
           const SceltaCopiaCont& s, ConteggiCopia& n) {
    if (s.CopiaCont && s.ElimC) {
        // One pass is enough for deleting and copying, because a row belongs to one model and the
        // copies lie beyond the bound.
        for (int r = 0; r < l.Originali; ++r)
            if (l.Appartiene(r, m2, LineaContorno)) {
                l.T.Cancella(r);
                ++n.EliminatiC;
            } else if (l.Appartiene(r, m1, LineaContorno)) {
                // The copy is made first and its row is then passed on; it has the end names and
                // elevations of the source line.
                n.Punti += quote.CompletaEstremi(l, l.Copia(r, m2));
                ++n.CopiatiC;
            }
    } else if (s.ElimC) {
        EliminaContorni(l, m2, n);
    } else if (s.CopiaCont) {
        // Without deletion, a line already present must not be copied twice, so running again adds
        // nothing. A coincident line of a third model also holds the copy back.
        const InsiemeLinee confronto = InsiemeDiConfronto(l, m1, m2);
        for (int r = 0; r < l.Originali; ++r)
            if (l.Appartiene(r, m1, LineaContorno) && !confronto.Contiene(l, r)) {
                n.Punti += quote.CompletaEstremi(l, l.Copia(r, m2));
                ++n.CopiatiC;
            }
    }
}

// The new model has no lines yet, so there is nothing to compare or delete and the dialog's boxes
// are not consulted.
void Tipo3(LineeCopia& l, QuoteEstremi& quote, const QString& m1, const QString& nuovo,
           ConteggiCopia& n) {
    for (int r = 0; r < l.Originali; ++r)
        if (l.Appartiene(r, m1, LineaContorno)) {
            n.Punti += quote.CompletaEstremi(l, l.Copia(r, nuovo));
            ++n.CopiatiC;
        }
}

QString MessaggioCopia(int tipo, const ConteggiCopia& n, const QString& nome) {
    if (tipo == 0)
        return Traduci("Operazione terminata!") + '\n' + Traduci("Sono stati copiati") + ": " +
               QString::number(n.CopiatiC) + ' ' + Traduci("contorni e") + ' ' +
               QString::number(n.CopiatiD) + ' ' + Traduci("discontinuità") + '\n' +
               Traduci("Sono stati eliminati") + ": " + QString::number(n.EliminatiC) + ' ' +
               Traduci("contorni e") + ' ' + QString::number(n.EliminatiD) + ' ' +
               Traduci("discontinuità");
    // The pieces are joined before translating, so the translation key is the whole sentence with
    // its two %s, filled by the count and then the model name.
    const auto riga = [&](const char* testo, int quanti, const char* cosa) {
        return TraduciFormato(QString::fromUtf8(testo) + ": %s " + cosa +
                                  " sullo Strato/Modello: %s.",
                              {QString::number(quanti), nome});
    };
    QString testo = Traduci("Operazione terminata!") + '\n' +
                    riga("Sono stati copiati", n.CopiatiC, "contorni") + '\n';
    // Type 3 reports the elevations filled in; types 1 and 2 report deleted and skipped lines
    // instead.
    if (tipo == 3)
        return testo + riga("Sono stati aggiunti", n.Punti, "punti");
    return testo + riga("Sono stati eliminati", n.EliminatiC, "contorni") + '\n' +
           riga("Sono stati saltati", n.Saltati, "contorni");
}

// The folder and job name are joined with no separator, so the folder text must already end with
// one.
bool ApriTabellaCopia(Tabella& t, const char* estensione) {
    if (t.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione))
        return true;
    MostraErrore(Traduci("Errore durante l'apertura del lavoro"), MB_OK | MB_ICONERROR);
    return false;
}

// Writes the tables together; false after the reason. With a new model (`nuovo` its number),
// `punti` is the points table built apart with it, which replaces the job's `filePunti`, and
// the model's display name lands with them.
bool ScriviCopia(Tabella& linee, Tabella* punti, const QString& filePunti, int nuovo) {
    TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci("Copia dei contorni"));
    // Deletion only marks a row in the table; this filter keeps the marked rows out of the written
    // copy.
    transazione.AggiungiCopia(linee, linee.Percorso(), QStringLiteral(".NOT. DELETED()"));
    if (punti && nuovo > 0) {
        transazione.AggiungiCopia(*punti, filePunti);
        // The name joins the same transaction, so a new column is not left without its display
        // name if the commit fails.
        NominaNuovoModello(transazione, GlobaliLavoro.NomeLavoro, nuovo);
    } else if (punti) {
        transazione.Aggiungi(*punti);
    }
    if (transazione.Conferma())
        return true;
    MostraErrore(transazione.Errore(), MB_OK | MB_ICONERROR);
    return false;
}

// Hands back the code it was given, so a caller can warn and return in one statement.
int AvvisaCopia(const char* testo, int esito) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    return esito;
}

} // namespace

int CopiaContorni(int tipo, const SceltaCopiaCont& scelta) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    // Capitals are needed because Modello gives the rows' model in capitals and the comparison is
    // exact.
    const QString m1 = CercaCampoModello(nullptr, lavoro, scelta.Strato1).trimmed().toUpper();
    if (m1.isEmpty())
        return AvvisaCopia("Attenzione: impossibile accedere al primo strato/modello",
                           CopiaContSenzaModello1);
    QString m2;
    if (tipo != 3) {
        m2 = CercaCampoModello(nullptr, lavoro, scelta.Strato2).trimmed().toUpper();
        if (m2.isEmpty())
            return AvvisaCopia("Attenzione: impossibile accedere al secondo strato/modello",
                               CopiaContSenzaModello2);
        // With one model on both sides, type 2 would delete each boundary line in its first branch
        // and never reach the copy.
        if (m1 == m2)
            return AvvisaCopia("Attenzione: Utilizzare due strati/modelli diversi",
                               CopiaContAnnullata);
    }
    Tabella tabLinee, tabPunti;
    // Types 2 and 3 fill in elevations, so they alone need the points table.
    const bool conPunti = tipo >= 2;
    if (!ApriTabellaCopia(tabLinee, ".VEC") || (conPunti && !ApriTabellaCopia(tabPunti, ".VEW")))
        return CopiaContSenzaTabelle;
    LineeCopia linee(tabLinee);
    if (!linee.Campi.Completi())
        return AvvisaCopia("Errore durante l'apertura del lavoro", CopiaContSenzaTabelle);
    // A new model is built apart with the points, so that the job's table changes only with
    // the lines.
    Tabella nuova;
    const QString temporaneo = FileAppoggio(AppoggioCopiaContorni);
    // The path is taken now because the table is let go below, before the transaction needs it as
    // the destination.
    const QString filePunti = tabPunti.Percorso();
    int aggiunto = 0;
    if (tipo == 3) {
        QDir().mkpath(CartellaTemporaneaTabelle());
        // Success comes back as a negative number, hence the sign change: -4 becomes model 4 and
        // column QUOTA4, while zero or a positive result is a failure.
        aggiunto = -PreparaModelloPunti(tabPunti, true, 0, QuotaSconosciuta, temporaneo, nuova);
        tabPunti.Abbandona();
        if (aggiunto <= 0) {
            QFile::remove(temporaneo);
            return AvvisaCopia("Errore nella creazione della nuova quota",
                               CopiaContSenzaNuovoModello);
        }
        m2 = QStringLiteral("QUOTA") + QString::number(aggiunto);
    }
    Tabella& punti = tipo == 3 ? nuova : tabPunti;
    ConteggiCopia n;
    // Built after the switch to the new table and after m2 is settled, since it looks up that
    // column at once.
    QuoteEstremi quote(punti, m2);
    switch (tipo) {
    case 0:
        Tipo0(linee, m1, m2, scelta, n);
        break;
    case 1:
        Tipo1(linee, m1, m2, scelta, n);
        break;
    case 2:
        Tipo2(linee, quote, m1, m2, scelta, n);
        break;
    default:
        Tipo3(linee, quote, m1, m2, n);
        break;
    }
    const bool scritto = ScriviCopia(tabLinee, conPunti ? &punti : nullptr, filePunti, aggiunto);
    // The tables are let go before the temporary file is removed, and this happens whether or not
    // the commit succeeded.
    tabLinee.Abbandona();
    tabPunti.Abbandona();
    nuova.Abbandona();
    QFile::remove(temporaneo);
    if (!scritto)
        return CopiaContSenzaTabelle;
    // The name is read after the commit because a new model's display name is written by that
    // transaction.
    MostraMessaggio(MessaggioCopia(tipo, n, LeggiNomeModello(lavoro, m2)),
                    MB_OK | MB_ICONINFORMATION);
    return CopiaContFatta;
}

// An empty choice means the dialog was dismissed, and no table is opened.
int CopiaContorniTraStrati(int tipo) {
    const std::optional<SceltaCopiaCont> scelta = ServiziRilievo.DialogoCopiaCont(tipo);
    if (!scelta)
        return CopiaContAnnullata;
    return CopiaContorni(tipo, *scelta);
}
