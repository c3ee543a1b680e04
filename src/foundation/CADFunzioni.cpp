#include "foundation/CADFunzioni.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"

void ScriviMessaggio(const QString& testo) { UI().AggiungiRigaMessaggio(testo); }

void AccodaMessaggio(const QString& testo) {
    UI().SostituisciUltimaRigaMessaggio(UI().UltimaRigaMessaggio().trimmed() + ' ' +
                                        testo.trimmed());
}

double ConvertiXMondo(int colonna) {
    return colonna * StatoCAD.ScalaVista + StatoCAD.OrigineVistaX;
}

double ConvertiYMondo(int riga) {
    return (StatoCAD.AltezzaVista - riga - 1) * StatoCAD.ScalaVista + StatoCAD.OrigineVistaY;
}

QColor ColoreQt(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
