#pragma once
// The CAD layer's part in the drawing core: the entity kinds it draws, how its commands end
// when cancelled and go on when their selection phase ends, and the services the core calls
// (reading a drawing, the save question, the object snap). The program's start-up and every test
// fixture above the core call it once, before the first drawing is made.
void RegistraServiziCAD();
