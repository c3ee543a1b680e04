#pragma once
// Job points made from the drawing: "PUNTO DA GRAFICA" (operation 501) stores a point at each
// click (object snap applied) or typed position, "PUNTI SU POLILINEA" (operation 502) one at
// every vertex of the selected polylines, optionally linking consecutive vertices as boundary
// or break lines. Each point stored is marked in the drawing by a point entity and its name.
// A point whose position (three decimals) is already in the job is reused: only its
// elevation and note in the target model change.
#include <QString>

constexpr int ComandoCreaPunto = 501;
constexpr int ComandoPuntiSuPolilinea = 502;

// The settings of [VEL_PUNTO] in ZOV.ini.
struct ImpostazioniPunto {
    QString Descrizione, Nota, Quota;
    int TuttiSM = 0;
    bool Ripeti = false, QuotaOsnap = false, CheckContDisc = false;
    int ContDisc = 0;
    QString Prefisso, Suffisso;
};
ImpostazioniPunto LeggiImpostazioniPunto();
void ScriviImpostazioniPunto(const ImpostazioniPunto& i);

// What the dialog's Ok hands to the commands.
struct SceltePunto {
    QString Nome, Prefisso, Suffisso, Descrizione, Nota;
    double Quota = 0;
    QString Colonna; // the target model column, unless TuttiModelli
    // "< Nuovo >": the model is added when the first point is stored (into Colonna), and
    // goes again if the run ends with no point stored in it.
    bool NuovoModello = false;
    bool TuttiModelli = false;
    bool Ripeti = false, QuotaOsnap = false;
    bool Linee = false, Contorno = true;
};

// The name for a point at (x, y): the name of the point already there, else prefisso + n +
// suffisso for the first n free. Empty when the points table does not open.
QString CalcolaNomePunto(const QString& prefisso, const QString& suffisso, double x, double y);
// The first word of a name typed or chosen ("12 PALO", an item of the list, is point 12).
QString NomeDaTesto(const QString& testo);

// The command line prompt of the next point.
void ChiediNuovoPunto();
// Operation 501 from the dialog's Ok; its click and key steps.
void AvviaCreaPunto(const SceltePunto& scelte);
void CreaPuntoMouseDown(int x, int y, int pulsante);
void CreaPuntoKeyDown(int tasto, const QString& rigaComando);

// Operation 502 from the dialog's Ok, at once on a selection, else after the selection
// phase ended by the right button. The points created on the selected polylines.
void AvviaCreaPuntiSuPolilinee(const SceltePunto& scelte);
int CreaPuntiSuPolilinee();
void ConcludiCreaPuntiSuPolilinee(int selezionati);
