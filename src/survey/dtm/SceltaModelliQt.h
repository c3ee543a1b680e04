#pragma once
// What the survey drawing dialogs share: the text scales, the models offered (a drop-down
// of one model, a check list for the sheet), and the check of a number typed in an edit.
#include "forms/ControlliQt.h"

#include <QString>
#include <QStringList>

// "1 : 50" ... "1 : 10000", the captions of the text scales in their order.
QStringList VociScaleTesti();
// Checks the scale of that denominator; one the list lacks shows as 1 : 2000.
void SelezionaScalaTesti(QButtonGroup* gruppo, int scala);
// The denominator checked; 2000 when none is.
int ScalaTestiScelta(const QButtonGroup* gruppo);

// Fills the drop-down with the job's model display names, choosing `ultimo` (else the first),
// and the check list with the same names, entry i ticked when character i of `spunte` is "1".
void RiempiModelliDialogo(QComboBox* elenco, QListWidget* elencoTavola, const QString& ultimo,
                          const QString& spunte);
// The check list alone, filled as above.
void RiempiSpunteModelli(QListWidget* elencoTavola, const QString& spunte);
// The ticks as stored ("1" ticked, "0" not, one a model) and the ticked names in list order.
void LeggiSpunteModelli(const QListWidget* elencoTavola, QString& spunte, QStringList& nomi);

// The first choice missing on "Ok" of a survey drawing dialog, in the order they are checked
// (ids -1 when nothing is chosen): what to draw and which model (plain drawing only), layer,
// scale, the dialog's own group (`propria`, refused with `messaggioPropria`), destination.
// Its message, or nullptr when nothing is missing.
const char* SceltaMancanteDisegno(bool tavola, int disegna, bool modelloScelto, int layer,
                                  int scala, int propria, const char* messaggioPropria,
                                  int nuovoDisegno);

// The check on leaving an edit that must hold a real number: false, after the message, with
// the focus back on the edit. The message takes the focus: while it shows, the edit's own
// focus-out does not ask again.
class ControlloNumeri {
  public:
    bool Reale(QLineEdit* campo, const char* messaggio);
    // The same for a check of the caller's: `errore` empty when the text is right.
    bool Esito(QLineEdit* campo, const QString& errore);

  private:
    bool Controllando = false;
};
