/*
 * Collects the findings of a drawing check as report text and counters, and prepares or makes the
 * corrections the options allow. A finding goes through Errore or Imperfezione, which record the
 * entity for undo before returning true; the caller changes the record only after that. Rows to
 * delete are just marked, and missing handles may be queued for AssegnaGestori, which has to run
 * once the queue is filled.
 */
#include "foundation/CADControlloDisegno.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <iterator>

// Cambiamenti gets one entry per row of the entity list as it stands now, and RegistraEntita
// indexes it by row, so the list must not grow while the check runs.
ControlloDisegno::ControlloDisegno(const OpzioniControllo& opzioni, int codice, int id)
    : Opzioni(opzioni), Cambiamenti(StatoCAD.ListaEntita.size(), Cambiamento::Nessuno),
      Corretto(QStringLiteral("  ->  ") + Traduci("CORRETTO!")),
      RinumeraGestori(opzioni.RigeneraGestori && opzioni.Correggi), Codice(codice), Id(id) {}

namespace {

// A position as text, written where it stands: a report of thousands of findings builds no
// string for each.
class Posizione {
  public:
    explicit Posizione(qint64 valore) {
        const bool negativo = valore < 0;
        // Negating after the conversion to unsigned also works for the lowest qint64, whose
        // positive value does not fit the signed type.
        quint64 resto = negativo ? 0 - static_cast<quint64>(valore) : static_cast<quint64>(valore);
        do {
            // Digits are written backwards from the end of the buffer: -42 stores 2, 4 and the
            // sign, leaving Inizio at 18 and a text of three characters.
            Cifre[--Inizio] = static_cast<char16_t>(u'0' + resto % 10);
            resto /= 10;
        } while (resto != 0);
        if (negativo)
            Cifre[--Inizio] = u'-';
    }
    // The view points into this object, so a temporary Posizione serves only within the expression
    // that creates it.
    QStringView Testo() const { return QStringView(Cifre + Inizio, std::size(Cifre) - Inizio); }

  private:
    char16_t Cifre[21];
    qsizetype Inizio = std::size(Cifre);
};

} // namespace

// Each message is translated at its first use and then found in the list. The reference is meant
// for immediate use, before another message is appended.
const QString& ControlloDisegno::Tradotto(const char* messaggio) {
    for (const auto& [testo, tradotto] : Traduzioni)
        if (testo == messaggio)
            return tradotto;
    Traduzioni.emplace_back(messaggio, Traduci(QString::fromUtf8(messaggio)));
    return Traduzioni.back().second;
}

void ControlloDisegno::Riga(const char* messaggio, QStringView argomento) {
    // Appended piece by piece: a report of thousands of findings builds no line of its own.
    Righe += QStringView(u"\n   ");
    // No line break follows, so the callers can still add the outcome to the same line.
    AccodaFormato(Righe, Tradotto(messaggio), {&argomento, 1});
}

// Opens the undo operation at the first correction only; a check that corrects nothing does not
// open one here.
void ControlloDisegno::Modifica() {
    if (Registrata)
        return;
    Registrata = true;
    RegistraOperazioneAnnulla(Id, Codice, 0, true, true);
}

void ControlloDisegno::RegistraEntita(int testa, int fine) {
    Modifica();
    // A negative head means a change tied to no entity: the operation alone is registered. An
    // entity corrected several times in a row is recorded once, with its state before the first
    // correction.
    if (testa < 0 || testa == UltimaRegistrata)
        return;
    RegistraEntitaModificata(Codice, Id, testa, fine);
    std::fill(Cambiamenti.begin() + testa, Cambiamenti.begin() + fine + 1, Cambiamento::Modificato);
    UltimaRegistrata = testa;
}

bool ControlloDisegno::Errore(const char* messaggio, QStringView argomento, int testa, int fine,
                              bool ripara) {
    ++ErroriTrovati;
    const bool corretto = ripara && Opzioni.Correggi;
    if (corretto) {
        ++ErroriCorretti;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(messaggio, argomento);
    if (corretto)
        Righe += Corretto;
    // True tells the caller to make the correction now, already counted and reported here.
    return corretto;
}

bool ControlloDisegno::Imperfezione(const char* messaggio, int posizione, bool opzione, int testa,
                                    int fine) {
    ++ImperfezioniTrovate;
    // Needs the correction's own option as well as the general one.
    const bool corretta = opzione && Opzioni.Correggi;
    if (corretta) {
        ++ImperfezioniCorrette;
        RegistraEntita(testa, fine);
        Cambiato = true;
    }
    Riga(messaggio, Posizione(posizione).Testo());
    if (corretta)
        Righe += Corretto;
    return corretta;
}

void ControlloDisegno::ErroreNonCorretto(const char* messaggio, int posizione, const char* motivo) {
    ++ErroriTrovati;
    Riga(messaggio, Posizione(posizione).Testo());
    Righe += QStringView(u"  ->  ");
    Righe += Traduci(QString::fromUtf8(motivo));
}

void ControlloDisegno::Elimina(int da, int a, bool conta) {
    InfoEntita& primo = RecordEntita(da);
    // A first row already marked ends the call, so deleting rows 5 to 8 twice counts one deletion.
    // Undo and Cambiato are left to the caller.
    if (primo.MarcaSelezione == MarcaControllo)
        return;
    Eliminate += conta ? 1 : 0;
    for (int riga = da; riga <= a; ++riga)
        RecordEntita(riga).MarcaSelezione = MarcaControllo;
}

void ControlloDisegno::LayerNonValido(const char* messaggio, int riga, int testa, int fine) {
    if (Errore(messaggio, Posizione(riga).Testo(), testa, fine))
        RecordEntita(riga).Layer = StatoCAD.LayerCorrente;
}

void ControlloDisegno::TipoLineaNonValido(const char* messaggio, int riga, int testa, int fine) {
    if (Errore(messaggio, Posizione(riga).Testo(), testa, fine))
        RecordEntita(riga).TipoLinea = TipoLineaDaLayer;
}

void ControlloDisegno::GestoreDaDare(const char* messaggio, int riga, int testa, int fine) {
    InfoEntita& r = RecordEntita(riga);
    // Full renumbering gives the handle at once and counts no error.
    if (RinumeraGestori) {
        RegistraEntita(testa, fine);
        r.Handle = StatoCAD.ContatoreHandle++;
        Cambiato = true;
    } else if (Errore(messaggio, Posizione(riga).Testo(), testa, fine)) {
        // The queue holds pointers, so the records must stay alive until AssegnaGestori has run.
        SenzaGestore.push_back(&r);
    }
}

void ControlloDisegno::AssegnaGestori() {
    for (InfoEntita* r : SenzaGestore)
        r->Handle = CreaHandle(0);
    // Emptied so that a second call does not give the same records new handles.
    SenzaGestore.clear();
}
