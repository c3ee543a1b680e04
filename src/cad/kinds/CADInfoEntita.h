#pragma once
// The information dialogs of the entities: the selected entities shown one after the other,
// each in the information dialog of its kind, and what the user changed written back into the
// records, as LISTA (cad/edit/CADLista.h) and the attribute definition run them. The fields,
// the walk and the undo stamping live here; what each kind shows and reads back is its entry
// in the kind table (RisposteTipo::RiempiInfo, LeggiInfo); the dialog itself is a service
// the program registers at start-up, so that the walk runs without widgets in tests.
#include <QString>
#include <QStringList>
#include <vector>

// One field of an information dialog: its component name ("Est", "Raggio"), the label
// beside it, the group it stands in, the text shown and, after the dialog, the text the user
// left. `Controllo` says what the text must hold before the dialog may close. Check boxes,
// lists and colour buttons keep their state as text too: "1" or "0", the item index, the
// colour code.
struct CampoInfo {
    enum Controllo {
        Libero,        // any text (attribute value, tag, prompt)
        Numero,        // a number
        Positivo,      // a number above 0 (radius, text height)
        NonZero,       // a number other than 0 (width factor)
        Multiriga,     // the lines of a plain text, one per line
        Etichetta,     // shown only, never read back
        Spunta,        // a check box
        Elenco,        // a drop-down list of `Voci`
        BottoneColore, // a colour button (colour manager)
        Pulsante       // a button that acts at once (vertex navigation)
    };
    QString Nome;
    QString Didascalia;
    QString Gruppo;
    QString Testo;
    Controllo Forma = Numero;
    QStringList Voci;
    // The text as last shown: the user changed the field when Testo differs from it.
    QString Mostrato;
    // A disabled field is neither edited nor checked.
    bool Attivo = true;
    bool Visibile = true;
};

// One row of the attribute grid of a block insert: FLAG holds "[I]" for an invisible and
// "[C]" for a constant attribute (of the definition, never written back).
struct RigaAttributo {
    QString Numero, Flag, Etichetta, Valore;
};

// Everything one information dialog shows, and after it closed what the user left in it.
struct ValoriInfo {
    char Tipo = 0;  // the kind letter of the entity: which dialog
    QString Parola; // the kind's word in the caption ("Punto", "Attributo", ...)
    QString Titolo;
    bool Successivo = false, Precedente = false;
    std::vector<CampoInfo> Campi;

    // Common to every kind.
    QStringList Layer;
    int LayerScelto = 0;
    int Colore = -1;
    bool Congelato = false;
    QString Gestore; // "$" + handle in hexadecimal
    // Lines, circles, arcs: the line-type combo (positions of ConvertiTipoLineaInPosizione).
    bool ConTipoLinea = false;
    QStringList TipiLinea;
    int TipoLineaScelto = 0;

    // Texts: the style row; attributes and their definitions show the flags.
    int Stile = 0;
    bool Attributo = false;
    bool Invisibile = false, Costante = false;

    // Block inserts: the names of the definitions (no choice: -1) and the attribute grid.
    QStringList NomiBlocchi;
    int BloccoScelto = -1;
    bool ConAttributi = false;
    bool ColonnaFlag = false;
    std::vector<RigaAttributo> Attributi;

    // Fields that act while the dialog is open (vertex and side navigation, an ellipse edited
    // at once, check boxes that enable others): the dialog hands every change of a field, a
    // check box, a list, a colour or a button, by component name ("Layer" and "Tipolinea" for
    // the common lists), to `Reagisci`, which may write records, show other texts and change
    // what is enabled; it returns the field to give the focus after "Valore non valido", or
    // an empty name. `Riga` is the head's row; `Corrente` and `Ultimo` the rows of the vertex
    // or side shown and of the last one (-1 when there is none); the fields of group
    // `GruppoElementi` show that element, and `TitoloElementi` is the group's caption.
    QString (*Reagisci)(ValoriInfo& valori, const QString& nome) = nullptr;
    int Riga = -1;
    int Corrente = -1, Ultimo = -1;
    QString GruppoElementi, TitoloElementi;
    // True once `Reagisci` wrote into the records.
    bool Modificato = false;

    // The field of that component name; null when the dialog has none.
    CampoInfo* Campo(const QString& nome);
    const CampoInfo* Campo(const QString& nome) const;
    QString TestoDi(const QString& nome) const;
    CampoInfo& Aggiungi(const QString& nome, const QString& didascalia, const QString& testo,
                        CampoInfo::Controllo tipo, const QString& gruppo = {});
    // The text shown in the field, as shown (Mostrato too).
    void Mostra(const QString& nome, const QString& testo);
    // Whether the user changed the field since it was last shown.
    bool Cambiato(const QString& nome) const;
    bool Spuntato(const QString& nome) const;
    int Intero(const QString& nome) const;
};

// Whether the text the field holds passes its check (a disabled field always does).
bool CampoValido(const CampoInfo& campo);
// The first field that fails its check, null when all pass: a dialog may close only then.
const CampoInfo* PrimoCampoNonValido(const ValoriInfo& valori);

// The dialog's closing buttons.
constexpr int InfoSuccessivo = 1;
constexpr int InfoPrecedente = 2;
constexpr int InfoChiudi = 3;

// Numbers as the dialogs show them: fixed-point with the coordinate or the angle decimals.
QString TestoLunghezzaInfo(double valore);
QString TestoAngoloInfo(double valore);
// A world angle (radians) shown in the user's unit in the UCS, and read back.
QString TestoAngoloUtente(double radianti);
double LeggiAngoloUtente(const QString& testo);
// The trimmed text as a number (0 when it is none: only checked texts are read).
double LeggiNumeroInfo(const QString& testo);

// A point of the record shown in the UCS as the three fields named, and read back: plan
// coordinates when either of the two plan fields changed, the elevation when its own did.
// True when anything was written.
void AggiungiPuntoInfo(ValoriInfo& valori, const QString& est, const QString& nord,
                       const QString& quota, const QString& gruppo, double x, double y, double z);
bool LeggiPuntoInfo(const ValoriInfo& valori, const ValoriInfo& prima, const QString& est,
                    const QString& nord, const QString& quota, double& x, double& y, double& z);
// The same for the fields that act while the dialog is open: written only when changed since
// last shown.
bool LeggiPuntoMostrato(const ValoriInfo& valori, const QString& est, const QString& nord,
                        const QString& quota, double& x, double& y, double& z);
// Whether the user changed the field's text.
bool CampoCambiato(const ValoriInfo& valori, const ValoriInfo& prima, const QString& nome);
// The fields of the group shown: the first that fails its check gets "Valore non valido"
// and its name is returned; empty when all pass.
QString ControllaGruppo(const ValoriInfo& valori, const QString& gruppo);
// "Cambiare il layer a tutti i vertici?" and the like: true on Yes.
bool ChiediATutti(const char* domanda, const char* titolo);

// The walk over the selected heads (mark > 0) of the kinds that have a dialog. Each visited
// record is logged for undo under `codice` and `id` once and stamped with `id` (nothing is
// logged when both are 0). Only what the user changed is written back; the drawing extents
// are widened with each visited entity. Neither regenerates nor clears the selection.
void MostraInfoEntitaSelezionate(int codice, int id);
