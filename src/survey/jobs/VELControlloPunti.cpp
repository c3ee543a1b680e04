#include "survey/jobs/VELControlloPunti.h"

#include "foundation/CADGeometria.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELControlloDati.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <exception>
#include <functional>
#include <vector>

namespace {

QString Linea(int riga) {
    return QString::number(Tabella::Recno(riga));
}

struct Trovati {
    bool NomiVuoti = false, NomiDoppi = false, CoordinateUguali = false, CoordinateDoppie = false;

    int Risultato() const {
        return (NomiVuoti ? 1 : 0) | (NomiDoppi ? 2 : 0) | (CoordinateUguali ? 4 : 0) |
               (CoordinateDoppie ? 8 : 0);
    }
};

// Points of one name are adjacent in the order of the trimmed, upper-case names, so one
// pass finds them. Names with blanks before them sort with their trimmed form, so that
// " P1" and "P1" are reported together. False when the limit stopped the walk.
bool ControllaNomi(Tabella& punti, const std::vector<QString>& nomi, int tmp,
                   const NomeRigaPunti& nome, ControlloDati& controllo, Trovati& trovati) {
    const int n = punti.ContaRecord();
    std::vector<bool> uguali;
    const std::vector<int> ordine = OrdinaPerChiavi(nomi, &uguali);
    controllo.Fase("Controllo nome punti...", n);
    const QString doppio = QStringLiteral("Punto con nome doppio alla linea %s");
    ScrittureRighe codici(n, tmp);
    try {
        for (int i = 0; i < n;) {
            controllo.Avanza(i + 1);
            const int testa = ordine[i];
            codici.Imposta(testa, ' ');
            int j = i + 1;
            if (nomi[testa].isEmpty()) {
                controllo.Segnala("Punto con nome vuoto alla linea %s", {nome(testa)});
                controllo.Separatore();
                codici.Imposta(testa, '1');
                trovati.NomiVuoti = true;
            } else {
                while (j < n && uguali[j])
                    ++j;
                // Equal names stand in row order: the first row is listed first.
                for (int k = i; j > i + 1 && k < j; ++k) {
                    controllo.Segnala(doppio, {nome(ordine[k])});
                    codici.Imposta(ordine[k], '2');
                }
                if (j > i + 1) {
                    controllo.Separatore();
                    trovati.NomiDoppi = true;
                }
            }
            i = j;
            if (controllo.OltreLimite()) {
                codici.Scrivi(punti);
                return false;
            }
            controllo.ControllaEsc();
        }
    } catch (const InterruzioneControllo&) {
        codici.Scrivi(punti);
        throw;
    }
    codici.Scrivi(punti);
    return true;
}

// The points in the order of the position key, with what the walks read of them.
struct PuntiOrdinati {
    const std::vector<double>& Est; // by row, read from the table with the North
    const std::vector<double>& Nord;
    std::vector<int> Ordine;
    std::vector<int> Modelli; // field positions of the model columns

    PuntiOrdinati(const Tabella& punti, const std::vector<double>& est,
                  const std::vector<double>& nord)
        : Est(est), Nord(nord), Ordine(OrdinaPerCoordinate(est, nord)) {
        for (const QString& modello : LeggiModelliPunti(&punti, QString()))
            Modelli.push_back(punti.PosizioneCampo(modello));
    }

    // The end of the group of rows at the place of Ordine[i]: the first position after it.
    int FineGruppo(int i) const {
        const int testa = Ordine[i];
        int j = i + 1;
        while (j < int(Ordine.size()) && Est[Ordine[j]] == Est[testa] &&
               Nord[Ordine[j]] == Nord[testa])
            ++j;
        return j;
    }

    // The models' values of a row, unknown ones included.
    std::vector<double> Quote(const Tabella& punti, int riga) const {
        std::vector<double> quote;
        quote.reserve(Modelli.size());
        for (int modello : Modelli)
            quote.push_back(punti.LeggiReale(riga, modello));
        return quote;
    }
};

// Some model holds a known elevation equal on both.
bool QuotaInComune(const std::vector<double>& a, const std::vector<double>& b) {
    for (size_t m = 0; m < a.size(); ++m)
        if (QuotaConosciuta(b[m]) && b[m] == a[m])
            return true;
    return false;
}

void ControllaCoordinate(Tabella& punti, const PuntiOrdinati& p, int tmp, const NomeRigaPunti& nome,
                         ControlloDati& controllo, Trovati& trovati) {
    const int n = int(p.Ordine.size());
    const QString uguali = QStringLiteral("Punto con coordinate uguali alla linea %s");
    const QString doppie = QStringLiteral("Punto con coordinate doppie alla linea %s");
    controllo.Fase("Controllo coordinate punti...", n);
    for (int i = 0; i < n;) {
        controllo.Avanza(i + 1);
        const int testa = p.Ordine[i];
        const int fine = p.FineGruppo(i);
        bool conUguali = false, conDoppie = false;
        if (fine > i + 1) {
            // Each later point against the first; the first is listed first, as the rows of
            // one place stand in row order.
            const std::vector<double> quoteTesta = p.Quote(punti, testa);
            std::vector<bool> uguale(size_t(fine - i), false);
            for (int j = i + 1; j < fine; ++j) {
                uguale[size_t(j - i)] = QuotaInComune(quoteTesta, p.Quote(punti, p.Ordine[j]));
                (uguale[size_t(j - i)] ? conUguali : conDoppie) = true;
            }
            uguale[0] = conUguali;
            for (int j = i; j < fine; ++j) {
                const int riga = p.Ordine[j];
                controllo.Segnala(uguale[size_t(j - i)] ? uguali : doppie, {nome(riga)});
                ScriviCodiceControllo(punti, riga, tmp, uguale[size_t(j - i)] ? "4" : "3");
            }
            controllo.Separatore();
        }
        trovati.CoordinateUguali = trovati.CoordinateUguali || conUguali;
        trovati.CoordinateDoppie = trovati.CoordinateDoppie || conDoppie;
        i = fine;
        if (controllo.OltreLimite())
            return;
        controllo.ControllaEsc();
    }
}

// Deletes the rows marked, recalls every other and packs. 0, or 1 when the table could not
// be rewritten (the user is told; the table keeps its records).
int EliminaRigheMarcate(Tabella& punti, const std::vector<bool>& elimina) {
    for (int r = 0; r < punti.ContaRecord(); ++r)
        elimina[r] ? punti.Cancella(r) : punti.Ripristina(r);
    if (punti.Compatta())
        return 0;
    const QString errore = punti.Errore();
    for (int r = 0; r < punti.ContaRecord(); ++r)
        punti.Ripristina(r);
    MostraErrore(errore, MB_OK | MB_ICONERROR);
    return 1;
}

// A repair: the wait window, the points in the order of the position key, the rows that
// `marca` chooses deleted and every other recalled, the table packed. 0 done; 1 when the
// table lacks EST or NORD or could not be rewritten.
int RiparaPunti(Tabella& punti,
                const std::function<void(const PuntiOrdinati& p, ControlloDati& attesa,
                                         std::vector<bool>& elimina)>& marca) {
    QStringList nessuno;
    ControlloDati attesa(nessuno);
    attesa.ApriAttesa(Traduci("Eliminazione punti"));
    std::vector<double> est, nord;
    if (!LeggiCoordinatePunti(punti, est, nord))
        return 1;
    const PuntiOrdinati p(punti, est, nord);
    attesa.Misura(int(p.Ordine.size()));
    std::vector<bool> elimina(punti.ContaRecord(), false);
    marca(p, attesa, elimina);
    return EliminaRigheMarcate(punti, elimina);
}

// Marks every point closer in plan than the tolerance to an earlier point that stays, in
// the order of the position key.
void MarcaPuntiEntroTolleranza(const PuntiOrdinati& p, double tolleranza, ControlloDati& attesa,
                               std::vector<bool>& elimina) {
    if (!(tolleranza > 0))
        return;
    const int n = int(p.Ordine.size());
    std::vector<double> est(n), nord(n);
    std::vector<RettangoloPiano> posizioni(n);
    for (int k = 0; k < n; ++k) {
        est[k] = p.Est[p.Ordine[k]];
        nord[k] = p.Nord[p.Ordine[k]];
        posizioni[k] = {est[k], nord[k], est[k], nord[k]};
    }
    // Only points within the tolerance on both axes can be closer than it: the grid gives
    // those, and the distance decides as it would over every pair.
    std::vector<bool> marcati(n, false);
    const GrigliaPiana griglia(std::move(posizioni), tolleranza);
    std::vector<int> vicini;
    for (int i = 0; i < n; ++i) {
        attesa.Avanza(i + 1);
        if (marcati[i])
            continue;
        griglia.Cerca(RettangoloPiano::DaPunti(est[i], nord[i], est[i], nord[i], tolleranza),
                      vicini);
        for (int j : vicini)
            if (j > i && CalcolaDistanza2D(est[i], nord[i], est[j], nord[j]) < tolleranza)
                marcati[j] = true;
    }
    for (int k = 0; k < n; ++k)
        elimina[p.Ordine[k]] = marcati[k];
}

} // namespace

int ControllaPunti(Tabella& punti, QStringList& errori, const NomeRigaPunti& nomeRiga) {
    return ControllaPunti(punti, PuntiLetti(punti), errori, nomeRiga);
}

namespace {

// The check's frame: the wait window, the heading, the fields, the result. `nomi` walks the
// names (false when the list's limit stopped it), `coordinate` the positions.
int ControllaCon(Tabella& punti, QStringList& errori,
                 const std::function<bool(int tmp, ControlloDati&, Trovati&)>& nomi,
                 const std::function<void(int tmp, ControlloDati&, Trovati&)>& coordinate) {
    const int n = punti.ContaRecord();
    if (n == 0)
        return 0;
    ControlloDati controllo(errori);
    controllo.ApriAttesa(Traduci("Controllo punti..."));
    Trovati trovati;
    try {
        controllo.Intestazione("Punti controllati: %s", n);
        if (punti.PosizioneCampo("NUM") < 0)
            return -1;
        const int tmp = CampoControllo(punti, "TMP");
        if (nomi(tmp, controllo, trovati)) {
            if (punti.PosizioneCampo("EST") < 0 || punti.PosizioneCampo("NORD") < 0)
                return -1;
            coordinate(tmp, controllo, trovati);
        }
        return trovati.Risultato();
    } catch (const InterruzioneControllo&) {
        return RisultatoInterrotto;
    } catch (const std::exception&) {
        return -2;
    }
}

// The names' walk over names all different and none empty: every row without fault, its code
// set in one short loop, after which Esc is read.
bool SegnaNomiDistinti(Tabella& punti, int tmp, ControlloDati& controllo) {
    const int n = punti.ContaRecord();
    controllo.Fase("Controllo nome punti...", n);
    ScrittureRighe codici(n, tmp);
    for (int r = 0; r < n; ++r)
        codici.Imposta(r, ' ');
    codici.Scrivi(punti);
    controllo.Avanza(n);
    controllo.ControllaEsc();
    return true;
}

} // namespace

int ControllaPunti(Tabella& punti, const PuntiLetti& letti, QStringList& errori,
                   const NomeRigaPunti& nomeRiga) {
    const NomeRigaPunti nome = nomeRiga ? nomeRiga : NomeRigaPunti(Linea);
    return ControllaCon(
        punti, errori,
        [&](int tmp, ControlloDati& controllo, Trovati& trovati) {
            return ControllaNomi(punti, letti.Nomi, tmp, nome, controllo, trovati);
        },
        [&](int tmp, ControlloDati& controllo, Trovati& trovati) {
            ControllaCoordinate(punti, PuntiOrdinati(punti, letti.Est, letti.Nord), tmp, nome,
                                controllo, trovati);
        });
}

int ControllaPuntiDistinti(Tabella& punti, QStringList& errori) {
    // No position is shared: the positions' walk would find no group of points.
    return ControllaCon(
        punti, errori,
        [&](int tmp, ControlloDati& controllo, Trovati&) {
            return SegnaNomiDistinti(punti, tmp, controllo);
        },
        [](int, ControlloDati&, Trovati&) {});
}

int EliminaPuntiDoppi(Tabella& punti, int modo) {
    return RiparaPunti(punti, [&](const PuntiOrdinati& p, ControlloDati& attesa,
                                  std::vector<bool>& elimina) {
        const int tmp = punti.PosizioneCampo("TMP");
        for (int i = 0; i < int(p.Ordine.size());) {
            attesa.Avanza(i + 1);
            const int fine = p.FineGruppo(i);
            // In mode 3 a point goes when a point kept at its place has its elevations.
            std::vector<std::vector<double>> tenute{p.Quote(punti, p.Ordine[i])};
            for (int j = i + 1; j < fine; ++j) {
                std::vector<double> quote = p.Quote(punti, p.Ordine[j]);
                if (modo != 3 || std::find(tenute.begin(), tenute.end(), quote) != tenute.end()) {
                    elimina[p.Ordine[j]] = true;
                    punti.ScriviTesto(p.Ordine[j], tmp, "*");
                } else {
                    tenute.push_back(std::move(quote));
                }
            }
            if (int(tenute.size()) < fine - i)
                punti.ScriviTesto(p.Ordine[i], tmp, " ");
            i = fine;
        }
    });
}

int EliminaPuntiEntroTolleranza(Tabella& punti, double tolleranza) {
    return RiparaPunti(
        punti, [&](const PuntiOrdinati& p, ControlloDati& attesa, std::vector<bool>& elimina) {
            MarcaPuntiEntroTolleranza(p, tolleranza, attesa, elimina);
        });
}

bool SegnaPuntiEntroTolleranza(const Tabella& punti, double tolleranza, std::vector<bool>& vicini) {
    vicini.assign(size_t(punti.ContaRecord()), false);
    std::vector<double> est, nord;
    if (!LeggiCoordinatePunti(punti, est, nord))
        return false;
    SegnaPuntiEntroTolleranza(punti, est, nord, tolleranza, vicini);
    return true;
}

void SegnaPuntiEntroTolleranza(const Tabella& punti, const std::vector<double>& est,
                               const std::vector<double>& nord, double tolleranza,
                               std::vector<bool>& vicini) {
    vicini.assign(size_t(punti.ContaRecord()), false);
    QStringList nessuno;
    ControlloDati attesa(nessuno);
    attesa.ApriAttesa(Traduci("Ricerca punti vicini"));
    const PuntiOrdinati p(punti, est, nord);
    attesa.Misura(int(p.Ordine.size()));
    MarcaPuntiEntroTolleranza(p, tolleranza, attesa, vicini);
}

bool ModelloConQuote(const Tabella& punti, const QString& modello) {
    const int campo = punti.PosizioneCampo(modello);
    for (int r = 0; campo >= 0 && r < punti.ContaRecord(); ++r)
        if (!punti.Cancellato(r) && QuotaConosciuta(punti.LeggiReale(r, campo)))
            return true;
    return false;
}

bool ControllaQuoteSconosciute(const Tabella* punti, const QString& percorso,
                               const QString& modello) {
    UI().CursoreAttesa(true);
    Tabella propria;
    if (!punti || !punti->Aperta()) {
        propria.Apri(percorso);
        punti = &propria;
    }
    bool risposta = true;
    if (const int campo = punti->PosizioneCampo(modello); punti->Aperta() && campo >= 0) {
        bool vivi = false;
        risposta = false;
        for (int r = 0; r < punti->ContaRecord() && !risposta; ++r)
            if (!punti->Cancellato(r)) {
                vivi = true;
                risposta = !QuotaConosciuta(punti->LeggiReale(r, campo));
            }
        risposta = risposta || !vivi;
    }
    UI().CursoreAttesa(false);
    return risposta;
}

bool CalcolaEstensionePunti(const Tabella* punti, const QString& nome, double& maxEst,
                            double& maxNord, double& minEst, double& minNord) {
    maxEst = maxNord = minEst = minNord = 0;
    Tabella propria;
    if (!punti || !punti->Aperta()) {
        propria.Apri(GlobaliLavoro.CartellaLavori + nome);
        punti = &propria;
    }
    const int campoEst = punti->PosizioneCampo("EST"), campoNord = punti->PosizioneCampo("NORD");
    if (!punti->Aperta() || campoEst < 0 || campoNord < 0)
        return true;
    bool primo = true;
    RettangoloPiano estensione;
    for (int r = 0; r < punti->ContaRecord(); ++r) {
        if (punti->Cancellato(r))
            continue;
        const double e = punti->LeggiReale(r, campoEst), n = punti->LeggiReale(r, campoNord);
        if (primo)
            estensione = {e, n, e, n};
        estensione.Includi(e, n);
        primo = false;
    }
    if (primo)
        return true;
    maxEst = estensione.MaxX, maxNord = estensione.MaxY;
    minEst = estensione.MinX, minNord = estensione.MinY;
    return false;
}
