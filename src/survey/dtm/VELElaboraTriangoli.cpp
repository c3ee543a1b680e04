#include "survey/dtm/VELElaboraTriangoli.h"

#include "foundation/AvvisoCalcolo.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADZoom.h"
#include "foundation/FinestraAttesa.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/SostituzioneFile.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/dtm/VELDisegnaTriangoli.h"
#include "survey/dtm/VELOttimizzaTriangoli.h"
#include "survey/dtm/VELTriangoli.h"
#include "survey/jobs/VELControlloContDisc.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELControlloPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELTransazioneLavoro.h"

#include <QFile>

#include <algorithm>

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Rows between two looks at the Esc key and the gauge while loading; triangles between two
// while triangulating. Fixed counts, so that a run polls the same number of times whatever
// the machine's speed; a poll costs an event round of the window.
constexpr int RigheTraControlli = 4096;
constexpr int TriangoliTraControlli = 1024;

QString PercorsoLavoro(const QString& estensione) {
    return GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + estensione;
}

QString ConEsc(const QString& testo) {
    return Traduci(testo) + '\n' + Traduci("(Premere ESC per terminare)");
}

// Closes the wait window whatever way the run leaves.
struct FinestraDellaCorsa {
    ~FinestraDellaCorsa() {
        if (Aperta)
            AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    }
    void Apri(const QString& testo, int massimo, bool inBasso = false) {
        AggiornaFinestraAttesa(AttesaApri, massimo, ConEsc(testo), inBasso ? 'B' : 'C');
        Aperta = true;
    }
    void Chiudi() {
        if (Aperta)
            AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
        Aperta = false;
    }
    bool Aperta = false;
};

// A check's result: errors (or a failed check) are shown in the text window, and the user is
// told that they stopped the run; a stop the user confirmed stops the run as well.
bool ControlloSuperato(int esito, const QStringList& errori, const QString& chiave) {
    if (esito == 0)
        return true;
    if (esito != RisultatoInterrotto) {
        UI().MostraFinestraTesto(Traduci("Attenzione: sono stati rilevati i seguenti errori"),
                                 errori, false, chiave + GlobaliLavoro.NomeLavoro, false);
        UI().AggiungiRigaMessaggio(Traduci("Elaborazione interrotta per gli errori elencati"));
    }
    return false;
}

// How a model gets the boundary it lacks.
QString ComeDareUnContorno() {
    return Traduci("Per dare un contorno a uno strato/modello: importare i punti con le linee di "
                   "contorno (file ASCII programmabile con \"Importa contorni e discontinuità\" e "
                   "i marcatori C/D nelle note), oppure tracciarlo con \"EDIT "
                   "CONTORNI-DISCONTINUITA'\" del menu DTM.");
}

QString ElencoNomi(const QStringList& nomi) {
    constexpr int NomiNelMessaggio = 20;
    QString elenco = nomi.mid(0, NomiNelMessaggio).join(QStringLiteral(", "));
    if (nomi.size() > NomiNelMessaggio)
        elenco += QStringLiteral(", ...");
    return elenco;
}

// The condition of the rows a run keeps: those of the models it does not process.
QString FiltroAltriModelli(const QStringList& colonne) {
    QStringList condizioni;
    for (const QString& c : colonne)
        condizioni << FiltroModello(c);
    return condizioni.isEmpty() ? QString()
                                : QStringLiteral(".NOT. (%1)").arg(condizioni.join(" .OR. "));
}

// The new triangle table: the kept rows, then the new triangles; in place of the table, or
// as the file `destinazione` when one is given.
bool SostituisciTriangoli(Tabella& triangoli, const QStringList& colonne,
                          const std::vector<ModelloTriangolato>& modelli,
                          const QString& destinazione, QString& errore) {
    const auto nuovi = [&](ScritturaTabella& nuova) {
        for (const ModelloTriangolato& m : modelli)
            if (!ScriviTriangoli(nuova, m))
                return false;
        return true;
    };
    const QString tenute = FiltroAltriModelli(colonne);
    return destinazione.isEmpty()
               ? RiscriviTriangoliInBlocchi(triangoli, tenute, nuovi, errore)
               : ScriviTriangoliInBlocchi(triangoli, tenute, nuovi, destinazione, errore);
}

// The change a run belongs to (TriangolaNellaModifica): its points and lines tables, open,
// and the scratch file that receives the new triangle table.
struct TabelleModifica {
    Tabella& Punti;
    Tabella& Linee;
    QString Triangoli;
};

// The check's mark and the delete flag of every row, to tell whether a check changed any.
QByteArray SegniControllo(const Tabella& tabella) {
    const int tmp = tabella.PosizioneCampo("TMP");
    QByteArray segni;
    if (tmp < 0)
        return segni;
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        const std::string_view segno = tabella.Grezzo(r, tmp);
        segni.append(tabella.Cancellato(r) ? '*' : ' ');
        segni.append(segno.data(), qsizetype(segno.size()));
    }
    return segni;
}

// The provisional picture of a model's lines while it is triangulated.
void MostraLineeModello(const std::vector<ICont>& lati, const QString& colonna) {
    EliminaEntitaCodice(CodiceProvvisorio);
    for (const ICont& l : lati)
        if (l.Quota == colonna)
            DisegnaLineaProvvisoria(l.Tipo == LineaContorno ? GlobaliLavoro.ColoreContorni
                                                            : GlobaliLavoro.ColoreDiscontinuita,
                                    TipoLineaDaBlocco, l.XA, l.YA, l.ZA, l.XB, l.YB, l.ZB);
    RigeneraListaVisualizzazione();
    EseguiZoomTutto();
}

// The work of one run, with everything its stops must release.
class Elaborazione {
  public:
    Elaborazione(const SceltaElaborazione& scelta, const TabelleModifica* modifica)
        : Scelta(scelta), Modifica(modifica) {}

    // The models chosen, by column and display name; with all models asked for, none. What the
    // run has to tell, its stop or its report, in `avvisi`.
    int Esegui(const QStringList& colonne, const QStringList& nomi, AvvisiCalcolo& avvisi) {
        const int codice = Passi(colonne, nomi);
        avvisi = std::move(Avvisi);
        return codice;
    }

  private:
    int Passi(const QStringList& colonne, const QStringList& nomi) {
        Colonne = colonne;
        Nomi = nomi;
        int codice = CaricaPunti();
        if (codice == ElaborazioneFinita)
            codice = CaricaLinee();
        ChiudiPunti();
        if (codice == ElaborazioneFinita)
            codice = TogliModelliSenzaContorno();
        if (codice == ElaborazioneFinita)
            codice = ApriTriangoli();
        if (codice == ElaborazioneFinita)
            codice = Triangola();
        if (codice == ElaborazioneFinita)
            codice = Scrivi();
        // Whatever way the run ended, what it changed in memory and did not commit is dropped.
        TabellaLinee.Abbandona();
        TabellaPunti.Abbandona();
        // Input typed while the work ran dies with its window: a late Esc never closes the
        // report that follows.
        Finestra.Chiudi();
        // The provisional lines go whatever way the triangulation ended.
        if (Scelta.AggiornaGrafica) {
            EliminaEntitaCodice(CodiceProvvisorio);
            RigeneraDisegno(true);
        }
        if (codice != ElaborazioneFinita)
            return codice;
        Rapporto << SenzaContorno;
        Avvisi.push_back({Traduci("Elaborazione terminata!") + "\n\n" + Rapporto.join('\n'),
                          MB_OK | MB_ICONINFORMATION});
        return ElaborazioneFinita;
    }

    // The points are read once, for their check, their load and the check of the lines; the
    // table stays open until the lines are checked (within a change, the change's table keeps
    // the check's marks). A run of its own writes nothing of the job before the user has
    // answered the question on the old triangles: the marks the check changed, the lines it
    // turned and the new triangles reach the job together at the end (Scrivi), and the marks
    // of a check that found errors alone, for the user to see (ScriviSegni).
    int CaricaPunti() {
        Tabella& punti = Modifica ? Modifica->Punti : TabellaPunti;
        if (!Modifica && !punti.Apri(PercorsoLavoro(".vew"))) {
            Avvisi.push_back({Traduci("Attenzione: impossibile accedere all'archivio dei punti!"),
                              MB_OK | MB_ICONWARNING, true});
            return PuntiInaccessibili;
        }
        if (Scelta.TuttiStrati) {
            // From the open table: another open would read all its rows again.
            Colonne = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
            Nomi = LeggiNomiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
            for (QString& c : Colonne)
                c = c.trimmed().toUpper();
        }
        Letti.emplace(punti);
        QStringList errori;
        const QByteArray segni = SegniControllo(punti);
        const int controllo = ControllaPunti(punti, *Letti, errori);
        PuntiSegnati = !Modifica && SegniControllo(punti) != segni;
        if (!ControlloSuperato(controllo, errori, "PTERRORS_")) {
            if (controllo != RisultatoInterrotto)
                ScriviSegni();
            return ErroriPunti;
        }
        Finestra.Apri("Caricamento punti...", punti.ContaRecord());
        try {
            Dati.assign(size_t(Colonne.size()), {});
            for (qsizetype m = 0; m < Colonne.size(); ++m) {
                const bool caricati =
                    CaricaPuntiModelli(*Letti, {Colonne[m]}, Dati[size_t(m)].Punti, [](int riga) {
                        if (riga % RigheTraControlli != 0)
                            return true;
                        AggiornaFinestraAttesa(AttesaProgresso, riga, QString());
                        return !InterruzioneConfermata();
                    });
                if (!caricati)
                    return InterrottaPunti;
            }
        } catch (const std::exception& e) {
            Avvisi.push_back({Traduci("Attenzione: errore durante il caricamento dei punti!") +
                                  "\n(" + QString::fromLocal8Bit(e.what()) + ')',
                              MB_OK | MB_ICONWARNING, true});
            return ErroreCaricamentoPunti;
        }
        Finestra.Chiudi();
        return ElaborazioneFinita;
    }

    // The points table is needed no more; a run of its own keeps it open, unsaved, only when
    // the check changed its marks, which the commit writes.
    void ChiudiPunti() {
        Letti.reset();
        if (!Modifica && !PuntiSegnati)
            TabellaPunti.Abbandona();
    }

    // The marks of a check that stopped the run for its errors: the points table and, once
    // read, the lines table, together, in the job.
    void ScriviSegni() {
        if (Modifica)
            return;
        TransazioneLavoro segni(GlobaliLavoro.NomeLavoro,
                                Traduci("Controllo dei dati dell'elaborazione triangoli"));
        if (PuntiSegnati)
            segni.Aggiungi(TabellaPunti);
        if (TabellaLinee.Aperta())
            segni.Aggiungi(TabellaLinee);
        if (!segni.Conferma())
            Avvisi.push_back(
                {Traduci("Impossibile scrivere i segni del controllo nelle tabelle del "
                         "lavoro") +
                     "\n(" + segni.Errore() + ')',
                 MB_OK | MB_ICONWARNING, true});
    }

    int CaricaLinee() {
        Tabella& linee = Modifica ? Modifica->Linee : TabellaLinee;
        if (!Modifica && !linee.Apri(PercorsoLavoro(".vec"))) {
            Avvisi.push_back(
                {Traduci(
                     "Attenzione: impossibile accedere all'archivio dei contorni/discontinuità!"),
                 MB_OK | MB_ICONWARNING, true});
            return TabellaInaccessibile;
        }
        QStringList errori;
        const int controllo =
            ControllaContDisc(GlobaliLavoro.NomeLavoro, linee, true, errori, &*Letti);
        ChiudiPunti();
        // The check's codes of a check that found errors are written, as the points' are:
        // they show the user which lines to mend.
        if (!ControlloSuperato(controllo, errori, "OUTLNERRORS_")) {
            if (controllo != RisultatoInterrotto)
                ScriviSegni();
            return ErroriLinee;
        }
        // The lines turned West to East reach the job with the triangles, or not at all.
        Finestra.Apri("Caricamento contorni/discontinuità...", linee.ContaRecord());
        AggiornaFinestraAttesa(AttesaMessaggio, 0, ConEsc("Ordinamento contorni..."));
        NormalizzaLineeModelli(linee, Colonne);
        if (InterruzioneConfermata())
            return InterrottaNormalizzazione;
        AggiornaFinestraAttesa(AttesaMessaggio, 0, ConEsc("Caricamento contorni..."));
        try {
            for (qsizetype m = 0; m < Colonne.size(); ++m)
                CaricaLineeModelli(linee, {Colonne[m]}, Dati[size_t(m)].Lati,
                                   Dati[size_t(m)].Aperto);
        } catch (const std::exception& e) {
            Avvisi.push_back(
                {Traduci("Attenzione: errore durante il caricamento dei contorni/discontinuità!") +
                     "\n(" + QString::fromLocal8Bit(e.what()) + ')',
                 MB_OK | MB_ICONWARNING, true});
            return ErroreCaricamentoLinee;
        }
        if (InterruzioneConfermata())
            return InterrottaLinee;
        Finestra.Chiudi();
        return ElaborazioneFinita;
    }

    // A model without a boundary gives no triangle: it is not processed, its rows stay, and
    // the report says how to give it one. None left to process stops the run.
    int TogliModelliSenzaContorno() {
        QStringList colonne, nomi;
        std::vector<DatiModello> dati;
        for (qsizetype m = 0; m < Colonne.size(); ++m) {
            const bool contorno = std::ranges::any_of(Dati[size_t(m)].Aperto, [&](const ICont& l) {
                return l.Quota == Colonne[m] && l.Tipo == LineaContorno;
            });
            if (!contorno) {
                SenzaContorno << TraduciFormato(
                    "Strato/Modello %s: manca il contorno, non elaborato", {Nomi[m]});
                continue;
            }
            colonne << Colonne[m];
            nomi << Nomi[m];
            dati.push_back(std::move(Dati[size_t(m)]));
        }
        Colonne = colonne;
        Nomi = nomi;
        Dati = std::move(dati);
        if (!SenzaContorno.isEmpty())
            SenzaContorno << ComeDareUnContorno();
        if (!Colonne.isEmpty())
            return ElaborazioneFinita;
        Avvisi.push_back({SenzaContorno.join('\n'), MB_OK | MB_ICONWARNING});
        return SenzaContorni;
    }

    // Opens the triangle table and holds it until the write; the rows of the processed
    // models are to be replaced only once the user agrees.
    int ApriTriangoli() {
        if (!Triangoli.Apri(PercorsoLavoro(".vet"))) {
            Avvisi.push_back(
                {Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!"),
                 MB_OK | MB_ICONWARNING, true});
            return TabellaInaccessibile;
        }
        // A change remakes its models: their former triangles go with it, unasked.
        if (Modifica)
            return ElaborazioneFinita;
        const int quota = Triangoli.PosizioneCampo("QUOTA");
        int presenti = 0;
        for (int r = 0; r < Triangoli.ContaRecord(); ++r)
            presenti += !Triangoli.Cancellato(r) &&
                        Colonne.contains(Triangoli.LeggiTesto(r, quota).trimmed().toUpper());
        // No would lay a second model over the first (volumes counted twice): it stops too.
        if (presenti > 0 &&
            MostraMessaggio(TraduciFormato("Attenzione: sono presenti %s triangoli! Eliminarli?",
                                           {QString::number(presenti)}),
                            MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return TabellaInaccessibile;
        return ElaborazioneFinita;
    }

    int Triangola() {
        int contorno = 0, punti = 0;
        for (const DatiModello& d : Dati) {
            punti += int(d.Punti.size());
            for (const ICont& l : d.Aperto)
                contorno += l.Tipo == LineaContorno;
        }
        const int attesi = std::max(0, 2 * punti - contorno - 2);
        Finestra.Apri("Elaborazione triangoli...", attesi, Scelta.AggiornaGrafica);
        int totale = 0;
        for (qsizetype m = 0; m < Colonne.size(); ++m) {
            const QString& colonna = Colonne[m];
            const QString& nome = Nomi[m];
            DatiModello& dati = Dati[size_t(m)];
            if (Scelta.AggiornaGrafica) {
                UI().AggiungiRigaMessaggio(Traduci("Preparazione grafica..."));
                MostraLineeModello(dati.Lati, colonna);
            }
            const QString testo =
                TraduciFormato("Elaborazione triangoli strato/modello %s...", {nome});
            AggiornaFinestraAttesa(AttesaMessaggio, 0, ConEsc(testo));
            UI().AggiungiRigaMessaggio(testo);
            ModelloTriangolato modello;
            QStringList fermi;
            const int esito = TriangolaModello(
                dati.Punti, dati.Aperto, dati.Lati, colonna, modello,
                [&](int fatti) {
                    if (fatti % TriangoliTraControlli != 1)
                        return true;
                    AggiornaFinestraAttesa(
                        AttesaMessaggio, 0,
                        ConEsc(TraduciFormato("Elaborazione triangoli strato/modello %s (%s)...",
                                              {nome, QString::number(fatti)})));
                    AggiornaFinestraAttesa(AttesaProgresso, totale + fatti, QString());
                    return !InterruzioneConfermata();
                },
                fermi);
            if (esito == TriangolazioneInterrotta)
                return InterrottaTriangoli;
            if (esito != TriangolazioneRiuscita) {
                Finestra.Chiudi();
                MostraTriangolazioneFallita(esito, fermi);
                return ErroriLinee;
            }
            totale += int(modello.Triangoli.size());
            Rapporto << TraduciFormato("Strato/Modello %s: trovati %s triangoli",
                                       {nome, QString::number(modello.Triangoli.size())});
            // A point on a boundary side is no vertex: its elevation is not in the model.
            if (!modello.SulContorno.isEmpty())
                Rapporto << TraduciFormato(
                    "Attenzione: punti sul contorno esclusi dallo strato/modello %s: %s",
                    {nome, ElencoNomi(modello.SulContorno)});
            // The vertex table stays: the triangles name their vertices by row.
            Modelli.push_back(std::move(modello));
        }
        return ElaborazioneFinita;
    }

    // The last chance to stop is the moment before the write; once it begins, the run ends
    // with the tables written or, on failure, as they were.
    int Scrivi() {
        AggiornaFinestraAttesa(AttesaMessaggio, 0, ConEsc("Scrittura triangoli..."));
        if (InterruzioneConfermata())
            return InterrottaTriangoli;
        QString errore;
        if (Modifica) {
            const bool scritta =
                SostituisciTriangoli(Triangoli, Colonne, Modelli, Modifica->Triangoli, errore);
            Modelli.clear();
            Triangoli.Abbandona(); // read only: the change's table is the new file
            return scritta ? ElaborazioneFinita : Fallita(errore);
        }
        // A run of its own names itself in the job before its first file, and writes the new
        // table as a temporary beside the job's, which the commit puts in place with the lines,
        // the points' marks and the record of the run.
        TransazioneLavoro transazione(GlobaliLavoro.NomeLavoro, Traduci("Elaborazione triangoli"));
        transazione.Annuncia();
        const QString nuova = CreaFileTemporaneo(PercorsoLavoro(".vet"), errore);
        const bool scritta =
            !nuova.isEmpty() && SostituisciTriangoli(Triangoli, Colonne, Modelli, nuova, errore);
        Modelli.clear();
        Triangoli.Abbandona(); // read only: the new table is another file
        if (scritta && Conferma(transazione, nuova, errore))
            return ElaborazioneFinita;
        if (!nuova.isEmpty())
            QFile::remove(nuova);
        return Fallita(errore);
    }

    bool Conferma(TransazioneLavoro& transazione, const QString& triangoli, QString& errore) {
        transazione.Aggiungi(TabellaLinee);
        if (PuntiSegnati)
            transazione.Aggiungi(TabellaPunti);
        transazione.AggiungiFileSpostato(triangoli, PercorsoLavoro(".vet"));
        // Moved into the commit's temporary, or copied there when it could not be moved.
        QFile::remove(triangoli);
        AggiungiImpostazioniLavoro(transazione, [](const QString& file) {
            return RegistraTriangolazioneEseguitaIn(file);
        });
        if (Scelta.Ottimizza)
            AnnunciaOttimizzazione(transazione);
        if (transazione.Conferma())
            return true;
        errore = transazione.Errore();
        return false;
    }

    int Fallita(const QString& errore) {
        Finestra.Chiudi();
        Avvisi.push_back({Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!") +
                              "\n(" + errore + ')',
                          MB_OK | MB_ICONWARNING, true});
        return TabellaInaccessibile;
    }

    const SceltaElaborazione Scelta;
    const TabelleModifica* const Modifica; // none for a run of its own
    QStringList Colonne, Nomi;
    Tabella TabellaPunti, TabellaLinee; // a run of its own's, until its commit
    bool PuntiSegnati = false;          // the check changed the marks of TabellaPunti
    std::optional<PuntiLetti> Letti;    // read from TabellaPunti
    // Each model's points and lines are loaded apart: the loads order runs of nearly equal
    // keys by what the list holds, so that with the other models in it a model's triangles
    // would depend on which models the run processes.
    struct DatiModello {
        std::vector<IPunti> Punti;
        std::vector<ICont> Lati, Aperto;
    };
    std::vector<DatiModello> Dati; // by Colonne
    std::vector<ModelloTriangolato> Modelli;
    Tabella Triangoli;
    QStringList Rapporto;
    AvvisiCalcolo Avvisi;      // what the run has to tell, in order
    QStringList SenzaContorno; // the models left out for want of a boundary, and the remedy
    FinestraDellaCorsa Finestra;
};

} // namespace

namespace {

using Elabora = ImpostazioniElaboraTriangoli;
constexpr CampoImpostazioni<Elabora> CampiElabora[] = {
    {"ELABORA_TRIANGOLI", "ElencoQuote", &Elabora::ElencoQuote, ""},
    {"ELABORA_TRIANGOLI", "TuttiStrati", &Elabora::TuttiStrati, 0},
    {"ELABORA_TRIANGOLI", "AggiornaGrafica", &Elabora::AggiornaGrafica, false},
    {"ELABORA_TRIANGOLI", "Optimizer", &Elabora::Optimizer, true},
    {"ELABORA_TRIANGOLI", "OptimTriangleFactor", &Elabora::OptimTriangleFactor, "2.00"},
    {"ELABORA_TRIANGOLI", "OptimIteration", &Elabora::OptimIteration, "0"},
};
constexpr GruppoImpostazioni<Elabora> ImpostazioniElabora{FileImpostazioniRilievo, CampiElabora};

} // namespace

ImpostazioniElaboraTriangoli LeggiImpostazioniElaboraTriangoli() {
    return ImpostazioniElabora.Leggi();
}

bool ScriviImpostazioniElaboraTriangoli(const ImpostazioniElaboraTriangoli& i) {
    return ImpostazioniElabora.Scrivi(i);
}

double FattoreOttimizzazione(const QString& testo) {
    bool ok = false;
    const double valore = testo.section('-', 0, 0).trimmed().toDouble(&ok);
    return ok ? valore : 0;
}

int IterazioniOttimizzazione(const QString& testo) {
    bool ok = false;
    const int valore = testo.section('-', 0, 0).trimmed().toInt(&ok);
    return ok ? valore : 0;
}

SceltaElaborazione SceltaDaImpostazioni(const ImpostazioniElaboraTriangoli& impostazioni,
                                        const QStringList& nomiModelli) {
    SceltaElaborazione scelta;
    scelta.TuttiStrati = impostazioni.TuttiStrati != 1;
    for (qsizetype m = 0; m < nomiModelli.size(); ++m)
        if (impostazioni.ElencoQuote.mid(m, 1) == QStringLiteral("1"))
            scelta.Modelli << nomiModelli[m];
    scelta.AggiornaGrafica = impostazioni.AggiornaGrafica;
    scelta.Ottimizza = impostazioni.Optimizer;
    scelta.Fattore = FattoreOttimizzazione(impostazioni.OptimTriangleFactor);
    scelta.Iterazioni = IterazioniOttimizzazione(impostazioni.OptimIteration);
    return scelta;
}

QSet<QString> ModelliConLinee() {
    QSet<QString> modelli;
    Tabella linee;
    if (!linee.Apri(PercorsoLavoro(".vec")))
        return modelli;
    const int quota = linee.PosizioneCampo("QUOTA");
    for (int r = 0; r < linee.ContaRecord(); ++r)
        if (!linee.Cancellato(r))
            modelli.insert(linee.LeggiTesto(r, quota).trimmed().toUpper());
    return modelli;
}

namespace {

// The run itself, on the job's tables or within a change; the stop code.
int Corsa(const SceltaElaborazione& scelta, const QStringList& colonne, const QStringList& nomi,
          const TabelleModifica* modifica) {
    if (scelta.AggiornaGrafica && CreaNuovoDisegno(3))
        return NuovoDisegnoAnnullato;
    AvvisiCalcolo avvisi;
    const int codice = Elaborazione(scelta, modifica).Esegui(colonne, nomi, avvisi);
    // The run's stop or its report, before the optimisation and the drawing that follow it.
    MostraAvvisiCalcolo(avvisi);
    if (codice != ElaborazioneFinita)
        return codice;
    if (scelta.Ottimizza) {
        const TabelleOttimizzazione tabelle =
            modifica ? TabelleOttimizzazione{modifica->Triangoli, &modifica->Linee}
                     : TabelleOttimizzazione{};
        const int scambi =
            EseguiOttimizzazioneTriangoli(scelta.TuttiStrati ? QStringList() : colonne,
                                          scelta.Fattore, scelta.Iterazioni, tabelle);
        // A change lands whole: a pass that could not be written stops it.
        if (modifica && scambi < 0)
            return TabellaInaccessibile;
    }
    // Within a change the job's triangles are drawn once it has landed.
    if (!modifica)
        DisegnaTriangoliStrati(255, 0, -1);
    return ElaborazioneFinita;
}

// Every stop after the dialog leaves the triangles as they were: the user is told so.
int Detta(int codice) {
    if (codice != ElaborazioneFinita && codice != ElaborazioneAnnullata)
        UI().AggiungiRigaMessaggio(Traduci("Elaborazione interrotta: triangoli non modificati"));
    return codice;
}

int Triangolazione(int modo) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    SceltaElaborazione scelta;
    QStringList colonne, nomi;
    if (modo == -1) {
        const std::optional<SceltaElaborazione> dialogo = ServiziRilievo.DialogoElaboraTriangoli();
        if (!dialogo)
            return ElaborazioneAnnullata;
        scelta = *dialogo;
    } else {
        scelta = SceltaDaImpostazioni(LeggiImpostazioniElaboraTriangoli(), {});
        scelta.TuttiStrati = true;
    }
    if (modo >= 0) {
        // One model by its number: the column must exist before anything changes.
        const QString colonna = ColonnaModello(QStringLiteral("QUOTA%1").arg(modo));
        if (colonna.isEmpty())
            return ModelloNonTrovato;
        colonne << colonna;
        nomi << LeggiNomeModello(lavoro, colonna);
        scelta.TuttiStrati = false;
    } else if (!scelta.TuttiStrati) {
        // Every chosen name is resolved before anything changes.
        for (const QString& nome : scelta.Modelli) {
            const QString colonna = ColonnaModello(nome);
            if (colonna.isEmpty())
                return ModelloNonTrovato;
            colonne << colonna;
            nomi << LeggiNomeModello(lavoro, colonna);
        }
    }
    // All models: the run lists them from the points table when it opens it.
    return Corsa(scelta, colonne, nomi, nullptr);
}

} // namespace

int EseguiTriangolazione(int modo) {
    return Detta(Triangolazione(modo));
}

int TriangolaNellaModifica(const QStringList& colonne, Tabella& punti, Tabella& linee,
                           const QString& scratch, Tabella& triangoli) {
    SceltaElaborazione scelta = SceltaDaImpostazioni(LeggiImpostazioniElaboraTriangoli(), {});
    scelta.TuttiStrati = false;
    QStringList nomi;
    for (const QString& c : colonne)
        nomi << LeggiNomeModello(GlobaliLavoro.NomeLavoro, c);
    QFile::remove(scratch);
    const TabelleModifica modifica{punti, linee, scratch};
    int codice = Corsa(scelta, colonne, nomi, &modifica);
    if (codice == ElaborazioneFinita && !triangoli.Apri(scratch)) {
        MostraAvvisoCalcolo(
            {Traduci("Attenzione: impossibile accedere all'archivio dei triangoli!"),
             MB_OK | MB_ICONWARNING, true});
        codice = TabellaInaccessibile;
    }
    if (codice != ElaborazioneFinita)
        QFile::remove(scratch);
    return Detta(codice);
}

bool AggiungiImpostazioniLavoro(TransazioneLavoro& transazione,
                                const ModificaImpostazioni& modifica) {
    const QString impostazioni = FileImpostazioniLavoro();
    const bool esiste = QFile::exists(impostazioni);
    // Changed on a temporary of ours beside them, which the commit moves in place and an
    // opening after a stop takes away. One that cannot be made, copied or changed is none: the
    // commit then fails and says why.
    QString errore;
    const QString copia = CreaFileTemporaneo(impostazioni, errore);
    if (!copia.isEmpty()) {
        // Only its name is taken: the copy, or the settings the change writes, make the file.
        QFile::remove(copia);
        if ((esiste && !QFile::copy(impostazioni, copia)) || !modifica(copia))
            QFile::remove(copia);
        else if (!esiste && !QFile::exists(copia))
            return true; // a job without settings that the change left without any
    }
    return transazione.AggiungiFileSpostato(copia, impostazioni);
}

bool AggiungiTriangolazione(TransazioneLavoro& transazione, Tabella& triangoli,
                            const QString& condizione, const ModificaImpostazioni& impostazioni) {
    // The record that the triangles are computed lands with them.
    const bool tabella = transazione.AggiungiCopia(triangoli, PercorsoLavoro(".vet"), condizione);
    return AggiungiImpostazioniLavoro(transazione,
                                      [&](const QString& copia) {
                                          return RegistraTriangolazioneEseguitaIn(copia) &&
                                                 (!impostazioni || impostazioni(copia));
                                      }) &&
           tabella;
}
