#pragma once
// "Editor grafico singola sezione": a small window that stays on top while the user reshapes
// the section's profiles in the drawing with the ordinary commands. It opens with copies of
// the job's tables; "Ok" keeps the changes, "Annulla" (and Esc, and closing the window)
// puts the tables back as they were.
#include "forms/ControlliQt.h"

#include <QWidget>

class TFinSezioniEditorGrafico : public QWidget {
    Q_OBJECT
  public:
    explicit TFinSezioniEditorGrafico(QWidget* padre = nullptr);

    // False when the editor could not open (its backups failed): the window closes.
    bool FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();
    void ImpostaSezioneButtonClick();
    void ScegliSezioneButtonClick();
    void NomeStratoClick(int indice);
    void AggiungiProfiloButtonClick();
    void AggiornaArchivioButtonClick();
    void AttivaGrigliaButtonClick();
    void DisattivaGrigliaButtonClick();
    void ProprietaGrigliaButtonClick();
    void SpostaGrigliaButtonClick();

    QLabel* SezOrigine;
    QLabel* SezDestinazione;
    QPushButton* ImpostaSezioneButton;
    QPushButton* ScegliSezioneButton;
    QComboBox* NomeStrato;
    QPushButton* AggiungiProfiloButton;
    QPushButton* AttivaGrigliaButton;
    QPushButton* DisattivaGrigliaButton;
    QPushButton* ProprietaGrigliaButton;
    QPushButton* SpostaGrigliaButton;
    QPushButton* AggiornaArchivioButton;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void RiempiStrati(int scelto);
    void MostraSezioni();
    void Chiudi(bool conferma);
};

// Creates the editor window when none is open and shows it (not modal) -> 0.
int MostraEditorGraficoSezione();
// The open editor window, null when none.
// A hook for the tests, which reach the open window through it.
TFinSezioniEditorGrafico* EditorGraficoAperto();
