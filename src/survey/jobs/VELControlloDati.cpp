#include "survey/jobs/VELControlloDati.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

ControlloDati::ControlloDati(QStringList& errori) : Errori(errori) {
    UI().EscPremuto();
}

ControlloDati::~ControlloDati() {
    ChiudiAttesa();
}

void ControlloDati::ApriAttesa(const QString& testo) {
    AggiornaFinestraAttesa(AttesaApri, 100, testo);
    Attesa = true;
}

void ControlloDati::ChiudiAttesa() {
    if (Attesa)
        AggiornaFinestraAttesa(AttesaChiudi, 0, QString());
    Attesa = false;
}

void ControlloDati::Misura(int passi) {
    Passi = passi;
    UltimoPercento = -1;
    AggiornaFinestraAttesa(AttesaMassimo, passi, QString());
}

void ControlloDati::Fase(const QString& nome, int passi) {
    Misura(passi);
    AggiornaFinestraAttesa(AttesaMessaggio, 0,
                           Traduci(nome) + "\n" + Traduci("(Premere ESC per terminare)"));
}

// The gauge moves when its percentage does: a window repainted once per row would cost
// more than the check on a large table.
void ControlloDati::Avanza(int passo) {
    const int percento = Passi > 0 ? int(qint64(passo) * 100 / Passi) : 100;
    if (percento == UltimoPercento)
        return;
    UltimoPercento = percento;
    AggiornaFinestraAttesa(AttesaProgresso, passo, QString());
}

void ControlloDati::ControllaEsc() {
    if (!UI().EscPremuto() ||
        UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Terminare l'operazione?"),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Errori.append(Traduci("Operazione interrotta dall'utente"));
    throw InterruzioneControllo{};
}

void ControlloDati::Intestazione(const QString& modello, int righe) {
    Errori.append(TraduciFormato(modello, {QString::number(righe)}));
    Separatore();
}

void ControlloDati::Segnala(const QString& modello, const QStringList& valori,
                            const QString& coda) {
    Errori.append(TraduciFormato(modello, valori) + coda);
    ++Contati;
}

void ControlloDati::Separatore() {
    Errori.append(QString(8, ' '));
}

bool ControlloDati::OltreLimite() {
    if (Contati <= LimiteErroriControllo)
        return false;
    if (!LimiteSegnalato)
        Errori.append(Traduci("Sono stati rilevati più di 500 errori! Il controllo non è stato "
                              "completato!"));
    LimiteSegnalato = true;
    return true;
}

void ScriviCodiceControllo(Tabella& tabella, int riga, const QString& codice) {
    if (!tabella.ScriviTesto(riga, "TMP", codice) || !tabella.Ripristina(riga))
        throw ErroreControllo(tabella.Errore().toStdString());
}

void ScriviRealeControllo(Tabella& tabella, int riga, const QString& campo, double valore) {
    if (!tabella.ScriviReale(riga, campo, valore))
        throw ErroreControllo(tabella.Errore().toStdString());
}

std::vector<int> OrdinaPerChiavi(const std::vector<QString>& chiavi) {
    std::vector<int> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return chiavi[a] < chiavi[b]; });
    return ordine;
}

namespace {

// Where STRZERO(v,25,5) stands among the texts of its kind: first the asterisks of a number
// that does not fit, then the negative numbers ("-000...") by growing magnitude, then the
// others by value; within a kind the rounded hundred-thousandths decide.
struct ChiaveStrZero {
    int Classe = 0;
    double Cifre = 0;

    explicit ChiaveStrZero(double v) {
        // Rounded as the text is written; 19 figures before the point at the most.
        const double cifre = std::round(v * 1e5);
        if (!std::isfinite(cifre) || std::abs(cifre) >= 1e24 || (cifre < 0 && cifre <= -1e23))
            return;
        Classe = cifre < 0 ? 1 : 2;
        Cifre = std::abs(cifre);
    }

    auto Tupla() const { return std::tie(Classe, Cifre); }
};

} // namespace

std::vector<int> OrdinaPerCoordinate(const Tabella& punti) {
    if (punti.PosizioneCampo("EST") < 0 || punti.PosizioneCampo("NORD") < 0)
        return {};
    struct Chiave {
        ChiaveStrZero Est, Nord;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(punti.ContaRecord());
    for (int r = 0; r < punti.ContaRecord(); ++r)
        chiavi.push_back({ChiaveStrZero(punti.LeggiReale(r, "EST")),
                          ChiaveStrZero(punti.LeggiReale(r, "NORD"))});
    std::vector<int> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        const Chiave &x = chiavi[a], &y = chiavi[b];
        return std::tuple_cat(x.Est.Tupla(), x.Nord.Tupla()) <
               std::tuple_cat(y.Est.Tupla(), y.Nord.Tupla());
    });
    return ordine;
}

void ElencoPunti::Ordina() {
    std::stable_sort(Voci.begin(), Voci.end(),
                     [](const Voce& a, const Voce& b) { return a.Nome < b.Nome; });
}

int ElencoPunti::Cerca(const QString& nome) const {
    const auto trovata = std::lower_bound(
        Voci.begin(), Voci.end(), nome, [](const Voce& v, const QString& n) { return v.Nome < n; });
    return trovata != Voci.end() && trovata->Nome == nome ? trovata->Riga : -1;
}

bool LeggiVerticeControllo(const PuntiControllo& punti, const QString& nome, const QString& modello,
                           VerticeControllo& vertice) {
    vertice = {nome, 0, 0, QuotaSconosciuta};
    const int riga = punti.Elenco.Cerca(nome);
    if (riga < 0)
        return false;
    vertice.X = punti.Punti.LeggiReale(riga, "EST");
    vertice.Y = punti.Punti.LeggiReale(riga, "NORD");
    if (!modello.isEmpty())
        vertice.Z = punti.Punti.LeggiReale(riga, modello);
    return true;
}

bool ModelloEsistente(const QStringList& modelli, const QString& modello) {
    return modelli.contains(modello, Qt::CaseInsensitive);
}

void AccodaErroreImprevisto(QStringList& errori, const QString& apertura, const QString& motivo,
                            const QString& chiusura) {
    errori.append(Traduci(apertura));
    errori.append("(" + Traduci(motivo) + ")");
    errori.append(Traduci(chiusura));
}

namespace {

QString Linea(int riga) {
    return QString::number(Tabella::Recno(riga));
}

ElencoPunti CaricaElencoPunti(const Tabella& punti, ControlloDati& controllo) {
    ElencoPunti elenco;
    const int n = punti.ContaRecord();
    controllo.Misura(n);
    for (int r = 0; r < n; ++r) {
        elenco.Aggiungi(NomeNormalizzato(punti.LeggiTesto(r, "NUM")), r);
        controllo.Avanza(Tabella::Recno(r));
        controllo.ControllaEsc();
    }
    elenco.Ordina();
    return elenco;
}

// The rows in the order of the names in the fields, joined by a blank; false when the
// table lacks one of them.
bool OrdinaPerNomi(const Tabella& tabella, const QStringList& campi, std::vector<int>& ordine) {
    for (const QString& campo : campi)
        if (tabella.PosizioneCampo(campo) < 0)
            return false;
    std::vector<QString> chiavi(tabella.ContaRecord());
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        QStringList nomi;
        for (const QString& campo : campi)
            nomi.append(NomeNormalizzato(tabella.LeggiTesto(r, campo)));
        chiavi[r] = nomi.join(' ');
    }
    ordine = OrdinaPerChiavi(chiavi);
    return true;
}

// False when the limit stopped the walk.
bool PassoRighe(ControlloDati& controllo, const PuntiControllo& punti,
                const std::vector<int>& ordine, std::vector<VoceCoppie>* voci,
                const DescrizioneControllo& d) {
    const int n = int(ordine.size());
    controllo.Fase(d.FaseRighe, n);
    for (int k = 0; k < n; ++k) {
        d.ControllaRiga(controllo, punti, ordine[k], voci);
        controllo.Avanza(k + 1);
        if (controllo.OltreLimite())
            return false;
        controllo.ControllaEsc();
    }
    return true;
}

// Rows farther apart than this share no point for any pair test, all of which work within
// the geometric tolerance.
constexpr double MargineCoppie = 1e-3;

void PassoCoppie(ControlloDati& controllo, Tabella& tabella, std::vector<VoceCoppie>& voci,
                 const DescrizioneControllo& d) {
    std::stable_sort(voci.begin(), voci.end(), [](const VoceCoppie& a, const VoceCoppie& b) {
        return a.Scatola.MinX < b.Scatola.MinX;
    });
    std::vector<RettangoloPiano> scatole;
    scatole.reserve(voci.size());
    for (const VoceCoppie& v : voci)
        scatole.push_back(v.Scatola.Allargato(MargineCoppie));
    const GrigliaPiana griglia(std::move(scatole));
    const int n = int(voci.size());
    controllo.Fase(d.FaseCoppie, n);
    std::vector<int> vicine;
    for (int i = 0; i < n; ++i) {
        const VoceCoppie& a = voci[i];
        griglia.Cerca(a.Scatola, vicine);
        for (int j : vicine) {
            const VoceCoppie& b = voci[j];
            // The sweep: later rows that start before this one ends.
            if (j <= i || b.Scatola.MinX > a.Scatola.MaxX || b.Modello != a.Modello)
                continue;
            QString codice;
            const QString messaggio = d.Confronta(a, b, codice);
            if (messaggio.isEmpty())
                continue;
            controllo.Segnala(messaggio, {Linea(a.Riga), Linea(b.Riga)},
                              " (" + a.Nomi + " - " + b.Nomi + ")");
            ScriviCodiceControllo(tabella, a.Riga, codice);
            ScriviCodiceControllo(tabella, b.Riga, codice);
        }
        controllo.Avanza(i + 1);
        if (controllo.OltreLimite())
            return;
        controllo.ControllaEsc();
    }
}

} // namespace

int ControllaRigheConPunti(const QString& nomeLavoro, Tabella& tabella, bool coppie,
                           QStringList& errori, const DescrizioneControllo& d) {
    ControlloDati controllo(errori);
    Tabella punti;
    if (ApriTabella(punti, GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew") != 0) {
        errori.append(Traduci("Attenzione: impossibile aprire l'archivio dei punti!"));
        errori.append(Traduci(d.PuntiNonAperti));
        return -1;
    }
    controllo.ApriAttesa(Traduci(d.Caricamento));
    try {
        controllo.Intestazione(d.Intestazione, tabella.ContaRecord());
        const PuntiControllo contesto{punti, LeggiModelliPunti(&punti, nomeLavoro),
                                      CaricaElencoPunti(punti, controllo)};
        std::vector<int> ordine;
        if (!OrdinaPerNomi(tabella, d.CampiOrdine, ordine))
            return -1;
        std::vector<VoceCoppie> voci;
        const bool completo = PassoRighe(controllo, contesto, ordine, coppie ? &voci : nullptr, d);
        punti.Chiudi();
        if (completo && coppie && controllo.Problemi() == 0)
            PassoCoppie(controllo, tabella, voci, d);
        return controllo.Problemi() > 0 ? 1 : 0;
    } catch (const InterruzioneControllo&) {
        return RisultatoInterrotto;
    } catch (const std::exception& e) {
        AccodaErroreImprevisto(errori, d.Imprevisto, QString::fromStdString(e.what()),
                               d.NonCompletato);
        return -2;
    }
}
