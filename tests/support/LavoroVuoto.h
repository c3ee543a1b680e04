#pragma once
// A test of the survey job store: a fresh drawing engine, an empty jobs folder Dati/ and the
// temporary folder Tmp/ in the test's program folder, and job globals reset around it.
#include "support/DisegnoVuoto.h"

#include <QStringList>

class TestConLavori : public TestConDisegno {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the shipped STRUCT.INF into the program folder, writable, as a job folder's
    // table definitions.
    void CopiaStruttura();
    // Copies the shipped sample job ESEMPIO into the jobs folder and makes it current.
    void CopiaLavoroEsempio();
    // Creates an empty job from the shipped STRUCT.INF and makes it current.
    void CreaLavoroCorrente(const QString& nome);
    // A path in the jobs folder.
    QString Lavori(const QString& nome) const;
    // The texts of the message boxes shown so far.
    QStringList Testi() const;
};
