#include "survey/jobs/VELControlloPunti.h"

#include "foundation/CADGeometria.h"
#include "foundation/FunzioniVarie.h"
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
bool ControllaNomi(Tabella& punti, ControlloDati& controllo, Trovati& trovati) {
    const int n = punti.ContaRecord();
    std::vector<QString> nomi(n);
    for (int r = 0; r < n; ++r)
        nomi[r] = NomeNormalizzato(punti.LeggiTesto(r, "NUM"));
    const std::vector<int> ordine = OrdinaPerChiavi(nomi);
    controllo.Fase("Controllo nome punti...", n);
    const QString doppio = QStringLiteral("Punto con nome doppio alla linea %s");
    for (int i = 0; i < n;) {
        controllo.Avanza(i + 1);
        const int testa = ordine[i];
        ScriviCodiceControllo(punti, testa, " ");
        int j = i + 1;
        if (nomi[testa].isEmpty()) {
            controllo.Segnala("Punto con nome vuoto alla linea %s", {Linea(testa)});
            controllo.Separatore();
            ScriviCodiceControllo(punti, testa, "1");
            trovati.NomiVuoti = true;
        } else {
            for (; j < n && nomi[ordine[j]] == nomi[testa]; ++j) {
                controllo.Segnala(doppio, {Linea(ordine[j])});
                ScriviCodiceControllo(punti, ordine[j], "2");
            }
            if (j > i + 1) {
                controllo.Segnala(doppio, {Linea(testa)});
                controllo.Separatore();
                ScriviCodiceControllo(punti, testa, "2");
                trovati.NomiDoppi = true;
            }
        }
        i = j;
        if (controllo.OltreLimite())
            return false;
        controllo.ControllaEsc();
    }
    return true;
}

// The models' values of a row, unknown ones included.
std::vector<double> Quote(const Tabella& punti, int riga, const QStringList& modelli) {
    std::vector<double> quote;
    quote.reserve(modelli.size());
    for (const QString& modello : modelli)
        quote.push_back(punti.LeggiReale(riga, modello));
    return quote;
}

// Some model holds a known elevation equal on both.
bool QuotaInComune(const std::vector<double>& a, const std::vector<double>& b) {
    for (size_t m = 0; m < a.size(); ++m)
        if (QuotaConosciuta(b[m]) && b[m] == a[m])
            return true;
    return false;
}

bool StessaPosizione(const Tabella& punti, int a, int b) {
    return punti.LeggiReale(a, "EST") == punti.LeggiReale(b, "EST") &&
           punti.LeggiReale(a, "NORD") == punti.LeggiReale(b, "NORD");
}

// The end of the group of rows at the place of ordine[i]: the first position after it.
int FineGruppo(const Tabella& punti, const std::vector<int>& ordine, int i) {
    int j = i + 1;
    while (j < int(ordine.size()) && StessaPosizione(punti, ordine[i], ordine[j]))
        ++j;
    return j;
}

void ControllaCoordinate(Tabella& punti, const std::vector<int>& ordine, ControlloDati& controllo,
                         Trovati& trovati) {
    const QStringList modelli = LeggiModelliPunti(&punti, QString());
    const int n = int(ordine.size());
    const QString uguali = QStringLiteral("Punto con coordinate uguali alla linea %s");
    const QString doppie = QStringLiteral("Punto con coordinate doppie alla linea %s");
    controllo.Fase("Controllo coordinate punti...", n);
    for (int i = 0; i < n;) {
        controllo.Avanza(i + 1);
        const int testa = ordine[i];
        const std::vector<double> quoteTesta = Quote(punti, testa, modelli);
        const int fine = FineGruppo(punti, ordine, i);
        bool conUguali = false, conDoppie = false;
        for (int j = i + 1; j < fine; ++j) {
            const bool uguale = QuotaInComune(quoteTesta, Quote(punti, ordine[j], modelli));
            controllo.Segnala(uguale ? uguali : doppie, {Linea(ordine[j])});
            ScriviCodiceControllo(punti, ordine[j], uguale ? "4" : "3");
            (uguale ? conUguali : conDoppie) = true;
        }
        if (conUguali || conDoppie) {
            controllo.Segnala(conUguali ? uguali : doppie, {Linea(testa)});
            controllo.Separatore();
            ScriviCodiceControllo(punti, testa, conUguali ? "4" : "3");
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
                const std::function<void(const std::vector<int>& ordine, ControlloDati& attesa,
                                         std::vector<bool>& elimina)>& marca) {
    QStringList nessuno;
    ControlloDati attesa(nessuno);
    attesa.ApriAttesa(Traduci("Eliminazione punti"));
    const std::vector<int> ordine = OrdinaPerCoordinate(punti);
    if (ordine.empty() && punti.ContaRecord() > 0)
        return 1;
    attesa.Misura(int(ordine.size()));
    std::vector<bool> elimina(punti.ContaRecord(), false);
    marca(ordine, attesa, elimina);
    return EliminaRigheMarcate(punti, elimina);
}

} // namespace

int ControllaPunti(Tabella& punti, QStringList& errori) {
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
        if (ControllaNomi(punti, controllo, trovati)) {
            const std::vector<int> ordine = OrdinaPerCoordinate(punti);
            if (ordine.empty())
                return -1;
            ControllaCoordinate(punti, ordine, controllo, trovati);
        }
        return trovati.Risultato();
    } catch (const InterruzioneControllo&) {
        return RisultatoInterrotto;
    } catch (const std::exception&) {
        return -2;
    }
}

int EliminaPuntiDoppi(Tabella& punti, int modo) {
    const QStringList modelli = LeggiModelliPunti(&punti, QString());
    return RiparaPunti(punti, [&](const std::vector<int>& ordine, ControlloDati& attesa,
                                  std::vector<bool>& elimina) {
        for (int i = 0; i < int(ordine.size());) {
            attesa.Avanza(i + 1);
            const int fine = FineGruppo(punti, ordine, i);
            // In mode 3 a point goes when a point kept at its place has its elevations.
            std::vector<std::vector<double>> tenute{Quote(punti, ordine[i], modelli)};
            for (int j = i + 1; j < fine; ++j) {
                std::vector<double> quote = Quote(punti, ordine[j], modelli);
                if (modo != 3 || std::find(tenute.begin(), tenute.end(), quote) != tenute.end()) {
                    elimina[ordine[j]] = true;
                    punti.ScriviTesto(ordine[j], "TMP", "*");
                } else {
                    tenute.push_back(std::move(quote));
                }
            }
            if (int(tenute.size()) < fine - i)
                punti.ScriviTesto(ordine[i], "TMP", " ");
            i = fine;
        }
    });
}

int EliminaPuntiEntroTolleranza(Tabella& punti, double tolleranza) {
    return RiparaPunti(punti, [&](const std::vector<int>& ordine, ControlloDati& attesa,
                                  std::vector<bool>& elimina) {
        const int n = int(ordine.size());
        std::vector<double> est(n), nord(n);
        std::vector<RettangoloPiano> posizioni(n);
        for (int k = 0; k < n; ++k) {
            est[k] = punti.LeggiReale(ordine[k], "EST");
            nord[k] = punti.LeggiReale(ordine[k], "NORD");
            posizioni[k] = {est[k], nord[k], est[k], nord[k]};
        }
        if (!(tolleranza > 0))
            return;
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
            elimina[ordine[k]] = marcati[k];
    });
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
    if (punti->Aperta() && punti->PosizioneCampo(modello) >= 0) {
        bool vivi = false;
        risposta = false;
        for (int r = 0; r < punti->ContaRecord() && !risposta; ++r)
            if (!punti->Cancellato(r)) {
                vivi = true;
                risposta = !QuotaConosciuta(punti->LeggiReale(r, modello));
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
    if (!punti->Aperta() || punti->PosizioneCampo("EST") < 0 || punti->PosizioneCampo("NORD") < 0)
        return true;
    bool primo = true;
    RettangoloPiano estensione;
    for (int r = 0; r < punti->ContaRecord(); ++r) {
        if (punti->Cancellato(r))
            continue;
        const double e = punti->LeggiReale(r, "EST"), n = punti->LeggiReale(r, "NORD");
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
