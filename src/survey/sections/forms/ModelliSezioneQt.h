#pragma once
// What the section dialogs share: the group that names the section with its "Seleziona..."
// button, and the two lists of models whose profiles a computation pairs.
#include "forms/ControlliQt.h"

#include <QString>
#include <QStringList>

// The display names of the models of section `sezione` (its table in the jobs folder), or of
// the current job's points table when the section is empty.
QStringList NomiModelliDaMostrare(const QString& sezione);

// Both lists refilled with the names; `q1` and `q2` selected where the lists hold them, else
// the first name in the first list and the second (the first, when there is one only) in the
// second.
void RiempiModelliSezione(QComboBox* quota1, QComboBox* quota2, const QStringList& nomi,
                          const QString& q1, const QString& q2);

// "Seleziona...": the section chosen in the section chooser named in `nome`, both lists
// refilled with its models, each keeping the model it showed where the section has it (else
// as RiempiModelliSezione chooses); false, nothing changed, when the chooser was cancelled.
bool SezioneDalSelettore(QLabel* nome, QComboBox* quota1, QComboBox* quota2);
// The refusal of Ok when the section or a model is missing ("Attenzione: è necessario
// specificare ...") or the two models are one (MessaggioModelliUguali); empty when all three
// are given and the models differ.
QString ControllaSezioneEModelli(const QString& sezione, const QString& q1, const QString& q2);

// The group "Selezionare la sezione:" with the label of the section's name and the button.
QGroupBox* GruppoSceltaSezione(QWidget* genitore, QLabel*& nome, QPushButton*& seleziona);
// The group "Strato/Modello:" with its two lists; its form layout takes further rows.
QGroupBox* GruppoModelliSezione(QWidget* genitore, QComboBox*& quota1, QComboBox*& quota2);

// The outputs of the area and volume dialogs: the group "Stampe:" with StampaFile and
// StampaCarta, and the group of the report in the drawing headed by the check box GeneraDxf,
// with the text height HTesto, the line spacing Dist and the scale list Scala (its items
// `scale`, its label `titoloScala`).
struct ControlliUscite {
    QGroupBox* GruppoStampe;
    QCheckBox *StampaFile, *StampaCarta;
    QGroupBox* GruppoDxf;
    QCheckBox* GeneraDxf;
    QLabel *TitHTesto, *TitDist, *TitScala;
    QLineEdit *HTesto, *Dist;
    QComboBox* Scala;
};
ControlliUscite CreaControlliUscite(QWidget* genitore, const char* titoloScala,
                                    const QStringList& scale);
// The report's sizes enabled exactly when GeneraDxf is checked.
void AbilitaDimensioniDxf(const ControlliUscite& controlli);
