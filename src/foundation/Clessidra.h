#pragma once
// The hourglass for as long as the object lives, whatever way the work ends.
#include "platform/Interfaccia.h"

class Clessidra {
  public:
    Clessidra() { UI().CursoreAttesa(true); }
    ~Clessidra() { UI().CursoreAttesa(false); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};
