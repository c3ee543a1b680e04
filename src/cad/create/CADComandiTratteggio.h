#pragma once
// TRATTEGGIO (12): with no hatch style chosen it says so; with nothing selected it opens the
// selection phase, whose end builds the hatch (ConcludiSelezioneTratteggio); otherwise it
// builds the hatch of the selection at once. The boundary stays selected.
void ComandoTratteggio();
void ConcludiSelezioneTratteggio(int selezionati);

// How the selection phase of TRATTEGGIO ends: the hatch of what was selected.
void RegistraFineSelezioneTratteggio();
