#pragma once
// What the CAD layer needs of the windows above it and of its own upper rooms: the dialogs
// its commands open and the DWG conversion the open reaches, in one list on the floor under
// its rooms. The start-up registers each (RegistraServiziCAD the conversion,
// RegistraServiziProgramma the dialogs) and the program refuses to start while one is empty;
// calling an empty one stops the program naming it, never a silent "cancelled".
//
// The records the dialogs fill are declared by the rooms that read them: here they are only
// named.
#include "foundation/CADServizi.h"

#include <QString>
#include <QStringList>

struct ValoriInfo;
struct ProprietaMultiple;
struct OpzioniConvertiDwg;
enum class ModoConvertiDwg;

struct TServiziCAD {
    ElencoServizi Elenco;

    // Shows the information dialog of `valori.Tipo` modally, leaves in `valori` what the user
    // left and returns the closing button (InfoSuccessivo, InfoPrecedente, InfoChiudi).
    Servizio<int(ValoriInfo& valori)> MostraInfoEntita{"MostraInfoEntita", Elenco};
    // The dialog "Proprieta'": true, with the choices, when closed with OK.
    Servizio<bool(ProprietaMultiple& proprieta)> MostraProprieta{"MostraProprieta", Elenco};
    // The text-style manager (command 505), which the predefined-text window opens: the
    // style chosen with OK becomes current.
    Servizio<void()> MostraStileTesto{"MostraStileTesto", Elenco};
    // The save-as dialog; true when the drawing was written.
    Servizio<bool()> DialogoSalvaConNome{"DialogoSalvaConNome", Elenco};
    // The dialog "Converti dwg": shows the stored choices for the mode; false when cancelled,
    // else the choices taken.
    Servizio<bool(ModoConvertiDwg modo, OpzioniConvertiDwg& opzioni)> DialogoConvertiDwg{
        "DialogoConvertiDwg", Elenco};
    // How the open reads a DWG: converted into the DXF beside it (`fileDxf`), which the open
    // then reads; false when cancelled or failed, as told to the user.
    Servizio<bool(const QString& fileDwg, QString& fileDxf)> ImportazioneDwg{"ImportazioneDwg",
                                                                             Elenco};
};
extern TServiziCAD ServiziCAD;

// The names of the CAD layer's services nobody has registered; empty once the program did.
QStringList ServiziCADMancanti();
