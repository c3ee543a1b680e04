#pragma once
// The drawing check while it walks the drawing list: the repairs the user allowed, the
// report with its counters, the entities logged for undo before their first repair, and the
// checks every kind shares (layer, line type, handle). Each kind's own checks are its
// `Controlla` answer (CADRisposteTipo.h); the walk is cad/tools/CADControllaEntita.h.
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"

#include <QString>
#include <QStringView>
#include <string>
#include <utility>
#include <vector>

struct OpzioniControllo {
    bool Poly2Vert = false;       // polylines, areas, 3D faces, hatches with too few records
    bool Linea2Vert = false;      // lines whose ends coincide
    bool CerchioRaggio0 = false;  // circles and arcs of radius 0, ellipses of ratio 0
    bool ArcoAmpiezza0 = false;   // arcs and elliptical arcs whose start is their end
    bool TestoAltezza0 = false;   // texts and attributes of height 0
    bool TestoVuoto = false;      // blank texts, attributes without a tag
    bool BloccoScala = false;     // zero scale factors of inserts set to 1
    bool RigeneraGestori = false; // every record a new handle
    // False: every finding is reported and nothing is repaired.
    bool Correggi = true;
};

// The selection mark of the records the check removes at the end.
constexpr qint16 MarcaControllo = 99;

class ControlloDisegno {
  public:
    ControlloDisegno(const OpzioniControllo& opzioni, int codice, int id);

    const OpzioniControllo Opzioni;
    int ErroriTrovati = 0, ErroriCorretti = 0;
    int ImperfezioniTrovate = 0, ImperfezioniCorrette = 0;
    int Eliminate = 0; // entities removed, each once
    QString Righe;     // what the caller put first, then the finding lines, each after a line break
    bool Cambiato = false;
    // One entry per row of the drawing list: the rows of every entity logged for undo are
    // changed (the removal marks them removed), so that the display list can follow.
    std::vector<Cambiamento> Cambiamenti;

    // An error of the entity at rows testa..fine: its line, with "CORRETTO!" and true (the
    // entity logged for undo, the caller repairs) when the check repairs and `ripara` holds.
    // `argomento` fills the message's "%s".
    bool Errore(const char* messaggio, QStringView argomento, int testa, int fine,
                bool ripara = true);
    // An imperfection: repaired only under its option.
    bool Imperfezione(const char* messaggio, int posizione, bool opzione, int testa, int fine);
    // A line of its own after the message (a repair that cannot be made).
    void ErroreNonCorretto(const char* messaggio, int posizione, const char* motivo);
    // Marks rows da..a for removal; the entity counts once in the total however many findings
    // remove it. An attribute removed from its insert (`conta` false) is no entity of its own.
    void Elimina(int da, int a, bool conta = true);

    // The shared checks of the record at `riga` of the entity testa..fine. Inline, with the
    // finding out of line: the walk asks them of every record and nearly all pass.
    void Layer(const char* messaggio, int riga, int testa, int fine) {
        const InfoEntita& r = RecordEntita(riga);
        if (Fuori(r.Layer, 0, static_cast<qint64>(StatoCAD.ListaLayer.size())))
            LayerNonValido(messaggio, riga, testa, fine);
    }
    void TipoLinea(const char* messaggio, int riga, int testa, int fine) {
        const InfoEntita& r = RecordEntita(riga);
        if (Fuori(r.TipoLinea, TipoLineaDaBlocco,
                  static_cast<qint64>(StatoCAD.ListaTipiLinea.size())))
            TipoLineaNonValido(messaggio, riga, testa, fine);
    }
    // A record without a handle is given one by AssegnaGestori, after the walk: the next free
    // handle lies past every handle of the drawing, known only when the walk has read them all.
    void Gestore(const char* messaggio, int riga, int testa, int fine) {
        if (RinumeraGestori || RecordEntita(riga).Handle <= 0)
            GestoreDaDare(messaggio, riga, testa, fine);
    }
    // Gives the records found without a handle theirs, in the order they were found, from the
    // drawing's next free handle on. The records must still live, removed ones included: the
    // numbers they take are never given to another record.
    void AssegnaGestori();

    // Logs the drawing settings and tables once, before the first change of the run.
    void Modifica();

  private:
    static bool Fuori(qint64 valore, qint64 minimo, qint64 righe) {
        return valore < minimo || valore >= righe;
    }
    void LayerNonValido(const char* messaggio, int riga, int testa, int fine);
    void TipoLineaNonValido(const char* messaggio, int riga, int testa, int fine);
    void GestoreDaDare(const char* messaggio, int riga, int testa, int fine);
    // A finding's line: the message translated, its "%s" filled with `argomento`.
    void Riga(const char* messaggio, QStringView argomento);
    // The message in the current language, translated once a run.
    const QString& Tradotto(const char* messaggio);
    // Logs the entity testa..fine for undo before its first repair (nothing for a finding of
    // the drawing's settings, testa -1).
    void RegistraEntita(int testa, int fine);
    const QString Corretto;                                  // what follows a repaired finding
    std::vector<std::pair<std::string, QString>> Traduzioni; // see Tradotto
    // Every record takes a new handle.
    const bool RinumeraGestori;
    int Codice, Id;
    std::vector<InfoEntita*> SenzaGestore;
    int UltimaRegistrata = -1;
    bool Registrata = false;
};
