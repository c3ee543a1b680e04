#pragma once
// A table dropped with changes it never saved (platform/Tabella.h) loses them: the work that
// changed it forgot its save. Each such drop fails the test in which it happened, naming the
// table's file.
#include <QStringList>

// Installs, for the whole run, the failure of every forgotten save.
void ControllaSalvataggiDimenticati();

// For a test that drops tables on purpose: while it lives, the drops are collected in
// Percorsi instead of failing the test.
class SalvataggiDimenticatiAttesi {
  public:
    SalvataggiDimenticatiAttesi();
    ~SalvataggiDimenticatiAttesi();
    SalvataggiDimenticatiAttesi(const SalvataggiDimenticatiAttesi&) = delete;
    SalvataggiDimenticatiAttesi& operator=(const SalvataggiDimenticatiAttesi&) = delete;

    QStringList Percorsi;
};
