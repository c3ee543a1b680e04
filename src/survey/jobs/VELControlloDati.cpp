#include "survey/jobs/VELControlloDati.h"

#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "platform/Interfaccia.h"
#include "platform/RiservaMemoria.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

ControlloDati::ControlloDati(QStringList& errori) : Errori(errori) {}

ControlloDati::~ControlloDati() {
    ChiudiAttesa();
}

void ControlloDati::ApriAttesa(const QString& testo) {
    // Within the window of a work that checks what it made (an import) the check shows its
    // phases there and leaves it up: closed, it would let the user's input reach the windows
    // while the work goes on, and drop the Esc the work has still to ask about.
    if (AggiornaFinestraAttesa(AttesaMessaggio, 0, testo))
        return;
    // A press made before the check is no request to stop it.
    UI().EscPremuto();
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
    if (!InterruzioneConfermata())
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

bool ScrittureRighe::GiaScritto(const Tabella& tabella, int riga, char codice) const {
    if (tabella.Struttura()[Tmp].Tipo != 'C' || tabella.Cancellato(riga))
        return false;
    const std::string_view campo = tabella.Grezzo(riga, Tmp);
    return !campo.empty() && campo[0] == codice &&
           campo.find_first_not_of(' ', 1) == std::string_view::npos;
}

void ScrittureRighe::Scrivi(Tabella& tabella) const {
    QString testi[256];
    for (size_t r = 0; r < Codici.size(); ++r) {
        const auto c = static_cast<unsigned char>(Codici[r]);
        if (c == 0)
            continue;
        for (size_t k = 0; k < Campi.size(); ++k)
            ScriviRealeControllo(tabella, int(r), Campi[k], Valori[r * Campi.size() + k]);
        // A row that holds the code and is not deleted is left as it is: a check after a large
        // import finds most rows so, and their writes would only set the same bytes again.
        if (GiaScritto(tabella, int(r), char(c)))
            continue;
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
    // Most keys differ in their first characters: the sort then compares numbers that travel
    // with the rows instead of texts spread over the memory.
    struct Voce {
        quint64 Inizio;
        int Riga;
    };
    std::vector<Voce> voci(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        voci[i] = {Inizio(chiavi[i]), int(i)};
    std::stable_sort(voci.begin(), voci.end(), [&](const Voce& a, const Voce& b) {
        return a.Inizio != b.Inizio ? a.Inizio < b.Inizio : chiavi[a.Riga] < chiavi[b.Riga];
    });
    std::vector<int> ordine(voci.size());
    for (size_t k = 0; k < voci.size(); ++k)
        ordine[k] = voci[k].Riga;
    if (comePrecedente) {
        comePrecedente->assign(ordine.size(), false);
        for (size_t k = 1; k < ordine.size(); ++k)
            (*comePrecedente)[k] =
                voci[k].Inizio == voci[k - 1].Inizio && chiavi[ordine[k]] == chiavi[ordine[k - 1]];
    }
    return ordine;
}

namespace {

// Where STRZERO(v,25,5) stands among the texts of its kind, as one number that orders as the
// texts do: first the asterisks of a number that does not fit, then the negative numbers
// ("-000...") by growing magnitude, then the others by value; within a kind the rounded
// hundred-thousandths decide. Their magnitude is below 1e24, a double whose bits order as its
// values and stay below Ampiezza: each kind takes a range of its own.
quint64 ChiaveStrZero(double v) {
    constexpr quint64 Ampiezza = 0x4500000000000000;
    // Rounded as the text is written; 19 figures before the point at the most.
    const double cifre = std::round(v * 1e5);
    if (!std::isfinite(cifre) || std::abs(cifre) >= 1e24 || (cifre < 0 && cifre <= -1e23))
        return 0;
    const auto bit = std::bit_cast<quint64>(std::abs(cifre));
    return cifre < 0 ? 1 + bit : 2 + Ampiezza + bit;
}

} // namespace

bool LeggiCoordinatePunti(const Tabella& punti, std::vector<double>& est,
                          std::vector<double>& nord) {
    est.clear();
    nord.clear();
    const int campoEst = punti.PosizioneCampo("EST"), campoNord = punti.PosizioneCampo("NORD");
    if (campoEst < 0 || campoNord < 0)
        return false;
    const int n = punti.ContaRecord();
    est.resize(size_t(n));
    nord.resize(size_t(n));
    for (int r = 0; r < n; ++r) {
        est[size_t(r)] = punti.LeggiReale(r, campoEst);
        nord[size_t(r)] = punti.LeggiReale(r, campoNord);
    }
    return true;
}

std::vector<int> OrdinaPerCoordinate(const Tabella& punti) {
    std::vector<double> est, nord;
    return LeggiCoordinatePunti(punti, est, nord) ? OrdinaPerCoordinate(est, nord)
                                                  : std::vector<int>();
}

std::vector<int> OrdinaPerCoordinate(const std::vector<double>& est,
                                     const std::vector<double>& nord) {
    // The keys travel with the rows: the sort reads them in order instead of all over.
    struct Voce {
        quint64 Est, Nord;
        int Riga;
    };
    std::vector<Voce> voci;
    voci.reserve(est.size());
    for (size_t r = 0; r < est.size(); ++r)
        voci.push_back({ChiaveStrZero(est[r]), ChiaveStrZero(nord[r]), int(r)});
    std::stable_sort(voci.begin(), voci.end(), [](const Voce& x, const Voce& y) {
        return x.Est != y.Est ? x.Est < y.Est : x.Nord < y.Nord;
    });
    std::vector<int> ordine(voci.size());
    for (size_t k = 0; k < voci.size(); ++k)
        ordine[k] = voci[k].Riga;
    return ordine;
}

namespace {

// The heap a point's name takes: a short text and its header.
constexpr size_t ByteNome = 64;

} // namespace

PuntiLetti::PuntiLetti(const Tabella& punti, const std::function<void(int riga)>& dopoRiga)
    : Punti(punti) {
    const int n = punti.ContaRecord();
    const int campoNome = punti.PosizioneCampo("NUM");
    const int campoEst = punti.PosizioneCampo("EST"), campoNord = punti.PosizioneCampo("NORD");
    for (auto* colonna : {&Est, &Nord})
        RiservaInGrande(*colonna, size_t(n));
    RiservaInGrande(Nomi, size_t(n));
    Nomi.resize(size_t(n));
    Est.resize(size_t(n));
    Nord.resize(size_t(n));
    // The names' texts, one small block each, in room made ahead.
    RiservaMemoria memoria(size_t(n) * ByteNome);
    for (int r = 0; r < n; ++r) {
        if (r % 4096 == 0)
            memoria.Controlla();
        if (campoNome >= 0)
            Nomi[size_t(r)] = NomeNormalizzato(punti.LeggiTesto(r, campoNome));
        if (campoEst >= 0)
            Est[size_t(r)] = punti.LeggiReale(r, campoEst);
        if (campoNord >= 0)
            Nord[size_t(r)] = punti.LeggiReale(r, campoNord);
        if (dopoRiga)
            dopoRiga(r);
    }
}

const std::vector<double>& PuntiLetti::Quote(int campo) const {
    auto colonna = Colonne.find(campo);
    if (colonna == Colonne.end()) {
        std::vector<double> valori(size_t(Punti.ContaRecord()));
        for (int r = 0; r < Punti.ContaRecord() && campo >= 0; ++r)
            valori[size_t(r)] = Punti.LeggiReale(r, campo);
        colonna = Colonne.emplace(campo, std::move(valori)).first;
    }
    return colonna->second;
}

ElencoPunti::ElencoPunti(const std::vector<QString>& nomi) : Nomi(nomi) {
    size_t posti = 16;
    while (posti < 2 * nomi.size())
        posti *= 2;
    Posti.resize(posti);
    const size_t maschera = posti - 1;
    for (size_t r = 0; r < nomi.size(); ++r) {
        const auto chiave = quint32(qHash(nomi[r]));
        for (size_t s = chiave & maschera;; s = (s + 1) & maschera) {
            Posto& posto = Posti[s];
            if (posto.Riga < 0) {
                posto = {chiave, int(r)};
                break;
            }
            if (posto.Chiave == chiave && Nomi[size_t(posto.Riga)] == nomi[r])
                break; // the earlier row keeps the name
        }
    }
}

int ElencoPunti::Cerca(const QString& nome) const {
    const auto chiave = quint32(qHash(nome));
    const size_t maschera = Posti.size() - 1;
    for (size_t s = chiave & maschera;; s = (s + 1) & maschera) {
        const Posto& posto = Posti[s];
        if (posto.Riga < 0)
            return -1;
        if (posto.Chiave == chiave && Nomi[size_t(posto.Riga)] == nome)
            return posto.Riga;
    }
}

namespace {

// ErroreControllo when the points table lacks a field the checks of triangles and lines read.
void ControllaCampiPunti(const Tabella& punti) {
    for (const char* campo : {"NUM", "EST", "NORD"})
        CampoControllo(punti, campo);
}

const std::vector<QString>& NomiConCampi(const PuntiLetti& punti) {
    ControllaCampiPunti(punti.Punti);
    return punti.Nomi;
}

} // namespace

PuntiControllo::PuntiControllo(const PuntiLetti& punti, const QString& nomeLavoro)
    : Punti(punti), ColonneModelli(LeggiModelliPunti(&punti.Punti, nomeLavoro)),
      Elenco(NomiConCampi(punti)) {}

int PuntiControllo::CampoModello(const QString& modello) const {
    return ColonneModelli.contains(modello, Qt::CaseInsensitive)
               ? Punti.Punti.PosizioneCampo(modello)
               : -1;
}

bool PuntiControllo::LeggiVertice(const QString& nome, int campoModello,
                                  VerticeControllo& vertice) const {
    vertice = {nome, 0, 0, QuotaSconosciuta};
    const int riga = Elenco.Cerca(nome);
    if (riga < 0)
        return false;
    vertice.X = Punti.Est[size_t(riga)];
    vertice.Y = Punti.Nord[size_t(riga)];
    if (campoModello >= 0)
        vertice.Z = Punti.Quote(campoModello)[size_t(riga)];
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
                           QStringList& errori, const DescrizioneControllo& d,
                           const PuntiLetti* condivisi) {
    ControlloDati controllo(errori);
    Tabella punti;
    if (!condivisi && ApriTabella(punti, GlobaliLavoro.CartellaLavori + nomeLavoro + ".vew") != 0) {
        errori.append(Traduci("Attenzione: impossibile aprire l'archivio dei punti!"));
        errori.append(Traduci(d.PuntiNonAperti));
        return -1;
    }
    controllo.ApriAttesa(Traduci(d.Caricamento));
    try {
        controllo.Intestazione(d.Intestazione, tabella.ContaRecord());
        std::optional<PuntiLetti> letti;
        if (!condivisi) {
            ControllaCampiPunti(punti);
            controllo.Misura(punti.ContaRecord());
            letti.emplace(punti, [&](int riga) {
                controllo.Avanza(Tabella::Recno(riga));
                controllo.ControllaEsc();
            });
        }
        const PuntiControllo contesto(condivisi ? *condivisi : *letti, nomeLavoro);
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
