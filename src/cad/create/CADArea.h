#pragma once
// AREA and FACCIA 3D: started here, drawn by the steps of the line and polyline commands.

void AvviaComandoArea();
void AvviaComandoFaccia3D();
