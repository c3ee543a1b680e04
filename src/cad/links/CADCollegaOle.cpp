#include "cad/links/CADCollegaOle.h"

#include "cad/files/CADDXF.h"
#include "cad/files/CADSalva.h"
#include "cad/links/CADAggancio.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Clessidra.h"
#include "foundation/FoglioCalcolo.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// CAD.INI [AGGANCIO] ProgrammaOLE: the CAD program's command line (double quotes keep a path
// with blanks whole), the DXF added as its last argument.
const Impostazione<QString> ProgrammaOLE{FileImpostazioniCAD, "AGGANCIO", "ProgrammaOLE", ""};

constexpr int ProfiloCollegamento = 2;

// The profile's layer to 3D-face options; entities only, blocks exploded, no handles and no
// attributes, as the CAD program imports them into a drawing of its own.
std::array<int, 15> OpzioniCollegamento() {
    std::array<int, 15> opzioni =
        OpzioniDaProfilo(false, LeggiProfiloEsportazione(ProfiloCollegamento).Valori);
    opzioni[OpzioneDXF::Blocchi] = 0;
    opzioni[OpzioneDXF::Gestori] = 0;
    opzioni[OpzioneDXF::Attributi] = 0;
    return opzioni;
}

bool AvviaProgrammaCAD(const QString& file) {
    QStringList comando = QProcess::splitCommand(ProgrammaOLE.Valore().trimmed());
    const QFileInfo informazioni(file);
    if (comando.isEmpty()) {
        // The desktop's opener: a file type with no program is said when it ends.
        ApriConProgrammaDesktop(file, TraduciFormato("Nessun programma associato ai file %s",
                                                     {informazioni.suffix().toUpper()}));
        return true;
    }
    return AvviaProgrammaCollegato(comando << file, informazioni.absolutePath()).isEmpty();
}

} // namespace

bool TrasferisciDisegnoOle() {
    const QString file = FileCollegamentoCAD();
    // The drawing's own file is rewritten in the profile's dialect only when the user agrees;
    // no DWG is touched.
    const std::optional<RispostaSovrascrittura> risposta =
        ChiediSovrascritturaCollegamento(file, QString());
    if (!risposta)
        return false;
    const Clessidra clessidra;
    if (risposta->ScriviDxf &&
        !ScriviDXFCollegamento(file, OpzioniCollegamento(),
                               Traduci("Errore durante il salvataggio del file. Impossibile "
                                       "collegarsi con l'aplicazione desiderata")))
        return false;
    if (AvviaProgrammaCAD(file))
        return true;
    MostraErrore(Traduci("Impossibile utilizzare tecnologia OLE"), MB_OK | MB_ICONERROR);
    return false;
}
