#pragma once
// The progress window of long work: one or two gauges in percent, a general message, a
// text over each gauge and, on request, a check of Esc that asks whether to stop.
// The operation polls InterruzioneRichiesta after each position update.
#include "platform/Interfaccia.h"

#include <QString>

class CProgressBar {
  public:
    CProgressBar();
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    void ImpostaTitolo(const QString& testo);
    void ImpostaMessaggio(const QString& testo);
    void ImpostaTestoBarra1(const QString& testo);
    void ImpostaTestoBarra2(const QString& testo);
    void ImpostaMassimoBarra1(double massimo) { MassimoBarra1 = massimo; }
    void ImpostaMassimoBarra2(double massimo) { MassimoBarra2 = massimo; }
    void Mostra();
    void ImpostaPosizioneBarra1(double posizione);
    void ImpostaPosizioneBarra2(double posizione);

    bool DueBarre = false;              // false: the second gauge is hidden
    bool ControlloEsc = false;          // each position update checks Esc
    bool InterruzioneRichiesta = false; // the user confirmed the stop; the caller resets it
    QString TestoConferma;              // the question asked on Esc
    double MassimoBarra1 = 0;
    double PosizioneBarra1 = 0;
    double MassimoBarra2 = 0;
    double PosizioneBarra2 = 0;

  private:
    void Aggiorna();
    void ControllaEsc();

    DatiBarraProgresso Dati;
    bool Mostrata = false;
};
