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

int CampoControllo(const Tabella& tabella, const QString& nome) {
    const int posizione = tabella.PosizioneCampo(nome);
    if (posizione < 0)
        throw ErroreControllo(
            TraduciFormato("La tabella %s non ha il campo %s", {tabella.Percorso(), nome})
                .toStdString());
    return posizione;
}

void ScriviCodiceControllo(Tabella& tabella, int riga, int campoTmp, const QString& codice) {
    if (!tabella.ScriviTesto(riga, campoTmp, codice) || !tabella.Ripristina(riga))
        throw ErroreControllo(tabella.Errore().toStdString());
}

void ScriviRealeControllo(Tabella& tabella, int riga, const Campo& campo, double valore) {
    if (!tabella.ScriviReale(riga, campo, valore))
        throw ErroreControllo(tabella.Errore().toStdString());
}

ScrittureRighe::ScrittureRighe(int righe, int campoTmp, std::vector<int> campi)
    : Tmp(campoTmp), Campi(std::move(campi)), Codici(size_t(righe), 0),
      Valori(Campi.empty() ? 0 : size_t(righe) * Campi.size()) {}

void ScrittureRighe::Imposta(int riga, char codice, const double* valori) {
    Codici[size_t(riga)] = codice;
    if (valori)
        std::copy(valori, valori + Campi.size(), Valori.begin() + qsizetype(riga * Campi.size()));
}

void ScrittureRighe::Scrivi(Tabella& tabella) const {
    QString testi[256];
    for (size_t r = 0; r < Codici.size(); ++r) {
        const auto c = static_cast<unsigned char>(Codici[r]);
        if (c == 0)
            continue;
        for (size_t k = 0; k < Campi.size(); ++k)
            ScriviRealeControllo(tabella, int(r), Campi[k], Valori[r * Campi.size() + k]);
        if (testi[c].isEmpty())
            testi[c] = QString(QLatin1Char(char(c)));
        ScriviCodiceControllo(tabella, int(r), Tmp, testi[c]);
    }
}

namespace {

// The first eight characters of a text as one number, which orders texts as the texts do
// whenever the numbers differ: each character below 255 is one byte; the first that is not
// ends the number with 255, so that texts alike up to there are compared whole.
quint64 Inizio(const QString& testo) {
    quint64 inizio = 0;
    bool chiuso = false;
    for (qsizetype k = 0; k < 8; ++k) {
        const char16_t c = k < testo.size() && !chiuso ? testo[k].unicode() : 0;
        chiuso = chiuso || c >= 0xFF;
        inizio = inizio << 8 | std::min<char16_t>(c, 0xFF);
    }
    return inizio;
}

} // namespace

std::vector<int> OrdinaPerChiavi(const std::vector<QString>& chiavi,
                                 std::vector<bool>* comePrecedente) {
    // Most keys differ in their first characters: the sort then compares numbers held in one
    // array instead of texts spread over the memory.
    std::vector<quint64> inizi(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        inizi[i] = Inizio(chiavi[i]);
    std::vector<int> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return inizi[a] != inizi[b] ? inizi[a] < inizi[b] : chiavi[a] < chiavi[b];
    });
    if (comePrecedente) {
        comePrecedente->assign(ordine.size(), false);
        for (size_t k = 1; k < ordine.size(); ++k)
            (*comePrecedente)[k] = inizi[ordine[k]] == inizi[ordine[k - 1]] &&
                                   chiavi[ordine[k]] == chiavi[ordine[k - 1]];
    }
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

std::vector<int> OrdinaPerCoordinate(const Tabella& punti, std::vector<double>* est,
                                     std::vector<double>* nord) {
    const int campoEst = punti.PosizioneCampo("EST"), campoNord = punti.PosizioneCampo("NORD");
    if (campoEst < 0 || campoNord < 0)
        return {};
    // The keys sorted with their rows, side by side in memory: on a million points a sort of
    // row numbers that fetched each key from elsewhere waited on memory at every comparison.
    // The row breaks ties, so the order is the stable one.
    struct Voce {
        ChiaveStrZero Est, Nord;
        int Riga;
    };
    const int n = punti.ContaRecord();
    std::vector<double> e(n), no(n);
    std::vector<Voce> voci;
    voci.reserve(n);
    for (int r = 0; r < n; ++r) {
        e[r] = punti.LeggiReale(r, campoEst);
        no[r] = punti.LeggiReale(r, campoNord);
        voci.push_back({ChiaveStrZero(e[r]), ChiaveStrZero(no[r]), r});
    }
    if (est)
        *est = std::move(e);
    if (nord)
        *nord = std::move(no);
    std::sort(voci.begin(), voci.end(), [](const Voce& x, const Voce& y) {
        return std::tuple_cat(x.Est.Tupla(), x.Nord.Tupla(), std::tie(x.Riga)) <
               std::tuple_cat(y.Est.Tupla(), y.Nord.Tupla(), std::tie(y.Riga));
    });
    std::vector<int> ordine(voci.size());
    for (size_t i = 0; i < voci.size(); ++i)
        ordine[i] = voci[i].Riga;
    return ordine;
}

PuntiControllo::PuntiControllo(const Tabella& punti, const QString& nomeLavoro,
                               ControlloDati& controllo)
    : Punti(punti), ColonneModelli(LeggiModelliPunti(&punti, nomeLavoro)) {
    const int n = punti.ContaRecord();
    const int campoNome = CampoControllo(punti, "NUM");
    const int campoEst = CampoControllo(punti, "EST"), campoNord = CampoControllo(punti, "NORD");
    Est.resize(size_t(n));
    Nord.resize(size_t(n));
    controllo.Misura(n);
    for (int r = 0; r < n; ++r) {
        Elenco.Aggiungi(NomeNormalizzato(punti.LeggiTesto(r, campoNome)), r);
        Est[size_t(r)] = punti.LeggiReale(r, campoEst);
        Nord[size_t(r)] = punti.LeggiReale(r, campoNord);
        controllo.Avanza(Tabella::Recno(r));
        controllo.ControllaEsc();
    }
}

int PuntiControllo::CampoModello(const QString& modello) const {
    return ColonneModelli.contains(modello, Qt::CaseInsensitive) ? Punti.PosizioneCampo(modello)
                                                                 : -1;
}

bool PuntiControllo::LeggiVertice(const QString& nome, int campoModello,
                                  VerticeControllo& vertice) const {
    vertice = {nome, 0, 0, QuotaSconosciuta};
    const int riga = Elenco.Cerca(nome);
    if (riga < 0)
        return false;
    vertice.X = Est[size_t(riga)];
    vertice.Y = Nord[size_t(riga)];
    if (campoModello < 0)
        return true;
    auto quote = Quote.find(campoModello);
    if (quote == Quote.end()) {
        std::vector<double> valori(size_t(Punti.ContaRecord()));
        for (int r = 0; r < Punti.ContaRecord(); ++r)
            valori[size_t(r)] = Punti.LeggiReale(r, campoModello);
        quote = Quote.insert(campoModello, std::move(valori));
    }
    vertice.Z = (*quote)[size_t(riga)];
    return true;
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

// The rows in the order of the names in the fields, joined by a blank; false when the
// table lacks one of them.
bool OrdinaPerNomi(const Tabella& tabella, const QStringList& campi, std::vector<int>& ordine) {
    std::vector<int> posizioni;
    for (const QString& campo : campi) {
        posizioni.push_back(tabella.PosizioneCampo(campo));
        if (posizioni.back() < 0)
            return false;
    }
    std::vector<QString> chiavi(tabella.ContaRecord());
    for (int r = 0; r < tabella.ContaRecord(); ++r) {
        QStringList nomi;
        for (int campo : posizioni)
            nomi.append(NomeNormalizzato(tabella.LeggiTesto(r, campo)));
        chiavi[r] = nomi.join(' ');
    }
    ordine = OrdinaPerChiavi(chiavi);
    return true;
}

// False when the limit stopped the walk. What the rows visited get is written also when Esc
// stops it.
bool PassoRighe(ControlloDati& controllo, const PuntiControllo& punti, Tabella& tabella,
                const std::vector<int>& ordine, std::vector<VoceCoppie>* voci,
                const DescrizioneControllo& d) {
    const int n = int(ordine.size());
    ScrittureRighe scritture(tabella.ContaRecord(), CampoControllo(tabella, "TMP"),
                             d.CampiScritti());
    controllo.Fase(d.FaseRighe, n);
    bool completo = true;
    try {
        for (int k = 0; k < n && completo; ++k) {
            d.ControllaRiga(controllo, punti, ordine[k], scritture, voci);
            controllo.Avanza(k + 1);
            completo = !controllo.OltreLimite();
            if (completo)
                controllo.ControllaEsc();
        }
    } catch (const InterruzioneControllo&) {
        scritture.Scrivi(tabella);
        throw;
    }
    scritture.Scrivi(tabella);
    return completo;
}

// Rows farther apart than this share no point for any pair test, all of which work within
// the geometric tolerance.
constexpr double MargineCoppie = 1e-3;

void PassoCoppie(ControlloDati& controllo, Tabella& tabella, std::vector<VoceCoppie>& voci,
                 const DescrizioneControllo& d) {
    const int tmp = CampoControllo(tabella, "TMP");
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
                              " (" + d.Nomi(a.Indice) + " - " + d.Nomi(b.Indice) + ")");
            ScriviCodiceControllo(tabella, a.Riga, tmp, codice);
            ScriviCodiceControllo(tabella, b.Riga, tmp, codice);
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
        const PuntiControllo contesto(punti, nomeLavoro, controllo);
        std::vector<int> ordine;
        if (!OrdinaPerNomi(tabella, d.CampiOrdine, ordine))
            return -1;
        d.Prepara(tabella);
        std::vector<VoceCoppie> voci;
        voci.reserve(coppie ? ordine.size() : 0);
        const bool completo =
            PassoRighe(controllo, contesto, tabella, ordine, coppie ? &voci : nullptr, d);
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
