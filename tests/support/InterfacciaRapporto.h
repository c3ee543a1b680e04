#pragma once
// A scripted interface that reads each file the text viewer shows while it is shown: the
// reports that are deleted once the viewer closes can be checked afterwards.
#include "support/Ambiente.h"

class InterfacciaRapporto : public InterfacciaScriptata {
  public:
    QStringList Rapporti;
    void MostraEditor(const QString& file, const QString& fonte, bool editabile,
                      bool massimizzato) override {
        InterfacciaScriptata::MostraEditor(file, fonte, editabile, massimizzato);
        Rapporti << QString::fromLatin1(ContenutoFile(file));
    }
};
