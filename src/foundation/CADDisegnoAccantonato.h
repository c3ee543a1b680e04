#pragma once
// The drawing as it stands, set aside while another file is read in its place, so that a
// read that fails loses nothing: the drawing, its name, its settings, its undo log, its
// display list and its picture come back as they were.
#include "foundation/CADGlobali.h"

class DisegnoAccantonato {
  public:
    // Moves the drawing's tables out of the engine state (which is left with empty ones) and
    // keeps a copy of its plain values and view. The tables that do not belong to a drawing
    // stay where they are: the installed fonts, the command registry, the raster images.
    DisegnoAccantonato();
    // Frees the drawing set aside, unless it was put back; the room of its display list may
    // stay for the drawing read in its place.
    ~DisegnoAccantonato();
    DisegnoAccantonato(const DisegnoAccantonato&) = delete;
    DisegnoAccantonato& operator=(const DisegnoAccantonato&) = delete;

    // Puts the drawing back in place of whatever was read meanwhile, and shows it again:
    // layer and line-type lists, object counter, Undo item, picture.
    void Ripristina();

  private:
    TabelleDisegno Tabelle;
    StatoVisualizzazione Vista;
    StatoGeneraleCAD Generale;
    bool Ripristinato = false;
};
