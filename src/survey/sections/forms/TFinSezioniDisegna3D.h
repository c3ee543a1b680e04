#pragma once
#include "survey/sections/drawing/VELSezioniDisegna3D.h"
#include "survey/sections/forms/TFinSezioniDisegna2D.h"

// "Disegna sezione 3D" / "Disegna sezioni 3D": the same choices as the 2D dialog but for the
// reference elevation (fixed only), the overlapping texts and the group's layout, with
// "Orienta la sezione al rilievo" for one section; stored in ZOV.ini [DISEGNASEZIONI3D], the
// rows with the 2D rows.
class TFinSezioniDisegna3D : public TFinSezioniDisegna2D {
    Q_OBJECT
  public:
    explicit TFinSezioniDisegna3D(int modo, QWidget* genitore = nullptr);
};

// The 3D commands' dialog: true when "Ok" stored the settings.
bool MostraSezioniDisegna3D(int modo);
