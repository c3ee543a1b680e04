/*
 * Prepares the program around its main window: connects the layers, reads the command line and the
 * survey settings, and writes the automatic saves. RegistraServiziProgramma ties the dialogs to
 * the service slots of the CAD and survey layers, and ServiziProgrammaMancanti collects what those
 * layers report as missing. PreparaImpostazioniRilievo puts the survey settings file in place, and
 * LeggiImpostazioniRilievo copies settings into the globals StatoCAD and GlobaliLavoro. The
 * autosave counter belongs to the caller: PrimoContatoreAutosalvataggio gives a starting value,
 * and EseguiAutosalvataggio takes the counter by reference.
 */
#include "shell/CADMain.h"

#include "cad/CADServizi.h"
#include "cad/dwg/TFinConvertiDwg.h"
#include "cad/edit/TFinImpostaStileFonte.h"
#include "cad/edit/TFinInfoEntita.h"
#include "cad/edit/TFinProprietaMultiplo.h"
#include "cad/files/CADDXF.h"
#include "cad/files/TFinSalva.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADServizi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"
#include "shell/CADCommandi.h"
#include "survey/VELServizi.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/cogo/TFinCalVettNP.h"
#include "survey/cogo/TFinPianoQuotAllinSquadro.h"
#include "survey/cogo/TFinPianoQuotNuoviPunti.h"
#include "survey/contours/TFinCambiaLayer.h"
#include "survey/contours/TFinDisegnaCurveLivello.h"
#include "survey/contours/TFinDisegnaScarpate.h"
#include "survey/contours/TFinElevaAssegnaQuote.h"
#include "survey/contours/TFinProgettaScarpata.h"
#include "survey/contours/TFinProiettaPuntiTraModelli.h"
#include "survey/dtm/TFinCancellaContDiscTri.h"
#include "survey/dtm/TFinClassi.h"
#include "survey/dtm/TFinCopiaCont.h"
#include "survey/dtm/TFinDisegnaFacce.h"
#include "survey/dtm/TFinDisegnaModelloDigitale.h"
#include "survey/dtm/TFinDisegnaTriangoli.h"
#include "survey/dtm/TFinElaboraTriangoli.h"
#include "survey/dtm/TFinImportaDTMdaCurveLiv.h"
#include "survey/earthworks/TFinMomentiTrasporto.h"
#include "survey/earthworks/TFinPlanimSterriRiporti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaDirectory.h"
#include "survey/points/TFinDisegnaPlanimetriaPunti.h"
#include "survey/points/TFinStampaPunti.h"
#include "survey/points/TFinStampaTriangoli.h"
#include "survey/sections/forms/TFinDisegnaPlanimetriaSezioni.h"
#include "survey/sections/forms/TFinGruppoSezCalcAreaVolume.h"
#include "survey/sections/forms/TFinImportaProfiloMultiplo.h"
#include "survey/sections/forms/TFinSezioni1Calcola.h"
#include "survey/sections/forms/TFinSezioniArea.h"
#include "survey/sections/forms/TFinSezioniCompensa.h"
#include "survey/sections/forms/TFinSezioniCreaDaLinee.h"
#include "survey/sections/forms/TFinSezioniCreaGriglia.h"
#include "survey/sections/forms/TFinSezioniDisegna2D.h"
#include "survey/sections/forms/TFinSezioniDisegna3D.h"
#include "survey/sections/forms/TFinSezioniImportaDxf.h"
#include "survey/sections/forms/TFinSezioniOpzAvUgualePendenza.h"
#include "survey/sections/forms/TFinSezioniStampa.h"
#include "survey/volumes/TFinCalcFalde.h"
#include "survey/volumes/TFinCalcFiguraGeom.h"
#include "survey/volumes/TFinDividiAreaMultiplo.h"
#include "survey/volumes/TFinRisagomatura.h"
#include "survey/volumes/TFinVolumiCancTri.h"
#include "survey/volumes/TFinVolumiCrea.h"
#include "survey/volumes/TFinVolumiRicerca.h"
#include "survey/volumes/TFinVolumiScomponiTri.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The CAD layer's dialogs, each its form.
void RegistraDialoghiCAD() {
    // The functions are passed, not called, so no dialog opens during registration.
    ServiziCAD.MostraInfoEntita.Registra(MostraDialogoInfoEntita);
    ServiziCAD.MostraProprieta.Registra(MostraDialogoProprieta);
    ServiziCAD.MostraStileTesto.Registra(MostraStileTesto);
    ServiziCAD.DialogoSalvaConNome.Registra(MostraSalvaConNome);
    ServiziCAD.DialogoConvertiDwg.Registra(MostraConvertiDwg);
}

// The survey layer's dialogs and windows, each its form, in the order of their list.
void RegistraDialoghiRilievo() {
    // Must be a reference: with a copy the registrations would never reach the global
    // ServiziRilievo.
    TServiziRilievo& s = ServiziRilievo;
    s.VisualizzatoreTabella.Registra(MostraTabellaRisultati);
    s.DialogoPianoQuotato.Registra(MostraDisegnaPlanimetriaPunti);
    s.DialogoStampaPunti.Registra(MostraStampaPunti);
    s.DialogoStampaTriangoli.Registra(MostraStampaTriangoli);
    s.DialogoStampaContDisc.Registra(MostraStampaContDisc);
    s.DialogoElaboraTriangoli.Registra(MostraElaboraTriangoli);
    s.DialogoDisegnaTriangoli.Registra(MostraDisegnaTriangoli);
    s.DialogoDisegnaFacce.Registra(MostraDisegnaFacce);
    s.DialogoModelloDigitale.Registra(MostraDisegnaModelloDigitale);
    s.EditorClassi.Registra(MostraEditorClassi);
    s.DialogoCancellaContDiscTri.Registra(MostraCancellaContDiscTri);
    s.DialogoDTMCurve.Registra(MostraImportaDTMdaCurveLiv);
    s.DialogoCopiaCont.Registra(MostraCopiaCont);
    s.DialogoCurveLivello.Registra(MostraDisegnaCurveLivello);
    s.DialogoElevaAssegnaQuote.Registra(MostraElevaAssegnaQuote);
    s.DialogoScarpate.Registra(MostraDisegnaScarpate);
    s.DialogoProgettaScarpata.Registra(MostraProgettaScarpata);
    s.DialogoProiezione.Registra(MostraProiettaPuntiTraModelli);
    s.FinestraCambiaLayer.Registra(MostraFinestraCambiaLayer);
    s.DialogoVolumiRicerca.Registra(MostraVolumiRicerca);
    s.DialogoVolumiCrea.Registra(MostraVolumiCrea);
    s.DialogoFigura.Registra(MostraCalcFiguraGeom);
    s.DialogoScomponiTri.Registra(MostraVolumiScomponiTri);
    s.DialogoRigenModelli.Registra(MostraVolumiRigenModelli);
    s.DialogoCancTri.Registra(MostraVolumiCancTri);
    s.DialogoFalde.Registra(MostraCalcFalde);
    s.DialogoRisagomatura.Registra(MostraRisagomatura);
    s.DialogoAreaMultiplo.Registra(MostraDividiAreaMultiplo);
    s.DialogoNuoviPuntiSezione.Registra(MostraSezioni1Calcola);
    s.DialogoCalcoloArea.Registra(MostraSezioniArea);
    s.DialogoUgualePendenza.Registra(MostraSezioniOpzAvUgualePendenza);
    s.DialogoCompensaSezioni.Registra(MostraFinSezioniCompensa);
    s.DialogoStampaSezione.Registra(MostraSezioniStampa);
    s.DialogoDisegno2D.Registra(MostraSezioniDisegna2D);
    s.DialogoDisegno3D.Registra(MostraSezioniDisegna3D);
    s.DialogoPlanimetriaSezioni.Registra(MostraDisegnaPlanimetriaSezioni);
    s.DialogoSezioniDaTriangoli.Registra(MostraSezioniDaTriangoli);
    s.DialogoSezioniDaPoly3D.Registra(MostraSezioniDaPoly3D);
    s.DialogoSezioniDaLineePoly.Registra(MostraSezioniDaLineePoly);
    s.DialogoImportaSezione.Registra(MostraImportaSezione);
    s.DialogoSezioniGriglia.Registra(MostraSezioniGriglia);
    s.DialogoProfiloMultiplo.Registra(MostraImportaProfiloMultiplo);
    s.DialogoGruppoSezCalcola.Registra(MostraGruppoSezCalcAreaVolume);
    s.DialogoStampaGruppoSez.Registra(MostraGruppoSezStampa);
    s.DialogoCalibrazione.Registra(ContinuaCalibrazioneNPunti);
    s.DialogoAllineamentoSquadro.Registra(MostraAllineamentoSquadro);
    s.FinestraNuoviPunti.Registra(MostraFinestraNuoviPunti);
    s.DialogoMomenti.Registra(MostraMomentiTrasporto);
    s.DialogoSterriRiporti.Registra(MostraPlanimSterriRiporti);
}

} // namespace

void RegistraServiziProgramma() {
    RegistraServiziRilievo();
    RegistraDialoghiCAD();
    RegistraDialoghiRilievo();
    // Handed over, not called here: RegistraComandiCAD appends to StatoCAD.ElencoComandi, so it
    // has to wait until the lists have been created.
    AggiungiDopoCreazioneListe(RegistraComandiCAD);
}

// Joins the lists of the three layers in the order drawing, CAD, survey; empty when none of them
// reports a gap. It tells something useful only after RegistraServiziProgramma has run.
QStringList ServiziProgrammaMancanti() {
    return ServiziDisegnoMancanti() + ServiziCADMancanti() + ServiziRilievoMancanti();
}

// The version has two decimals, so 7.5 appears as 7.50, with a point whatever the system's locale,
// which QString::number ignores.
QString IntestazioneCompleta() {
    return TitoloApplicazione + ' ' + QString::number(VersioneProgramma, 'f', 2) + " (" +
           BuildProgramma + ')';
}

// "/SHOWVER" is a switch and "/home/a.dxf" is not; "/a.dxf" counts as a switch unless a file of
// that name exists. An empty text is no switch either, so callers have to rule it out themselves.
bool ArgomentoOpzione(const QString& argomento) {
    // Absolute paths begin with "/" too: a switch is one word after the "/", and never
    // a file that exists.
    return argomento.startsWith('/') && argomento.indexOf('/', 1) < 0 && !EsisteFile(argomento);
}

// Searches from the end, so the last drawing wins: "a.dxf /x b.dxf" gives b.dxf. Whether the file
// exists is not checked, and a list that still held the program's own path would give that back
// when no drawing follows it.
QString DisegnoDaRigaComando(const QStringList& argomenti) {
    // The index has to be signed: the loop ends at -1, and with an empty list it starts there.
    for (qsizetype i = argomenti.size() - 1; i >= 0; --i)
        if (!ArgomentoOpzione(argomenti[i]) && !argomenti[i].isEmpty())
            return argomenti[i];
    return QString();
}

// The whole argument must match, in any letter case: "/showver" is accepted, "/showver2" is not.
bool RichiestaVersione(const QStringList& argomenti) {
    for (const QString& argomento : argomenti)
        if (argomento.toUpper() == "/SHOWVER")
            return true;
    return false;
}

QString TestoVersione() {
    return Traduci("Versione : ") + "\n  " + QString::number(VersioneProgramma, 'f', 2) + ' ' +
           BuildProgramma;
}

// True when the survey settings file exists at the end. If it is missing but DAZOrida.INI is in
// the program folder, that file is taken over under the current name. When both exist the current
// one is used and the other is left alone.
bool PreparaImpostazioniRilievo() {
    const QString zov = FileImpostazioniRilievo();
    const QString vecchio = StatoCAD.CartellaProgramma + "DAZOrida.INI";
    if (!EsisteFile(zov) && EsisteFile(vecchio)) {
        const QString sorgente = RisolviPercorso(vecchio);
        // QFile::copy does not overwrite, so the target name is cleared first. The source is
        // removed only after a successful copy; a failed one leaves the settings where they were.
        QFile::remove(zov);
        if (QFile::copy(sorgente, zov))
            QFile::remove(sorgente);
    }
    return EsisteFile(zov);
}

// Only the drawing-update flag and the installation message come back in the result; the other
// values go straight into the globals. StatoCAD.CartellaProgramma must be set beforehand, since it
// is copied to GlobaliLavoro and not read here.
ImpostazioniVarie LeggiImpostazioniRilievo() {
    GlobaliLavoro.NomeLavoro = ZovIni::Lavoro.Valore();
    const CartelleLavoro cartelle = LeggiCartelleLavoro();
    StatoCAD.CartellaTemporanea = cartelle.Temp;
    StatoCAD.CartellaSupporto = cartelle.Support;
    StatoCAD.CartellaTipi = CartellaImpostata("DirTipi", "Tipi/");
    StatoCAD.CartellaDisegni = cartelle.Disegni;
    StatoCAD.CartellaTesti = cartelle.Testo;
    GlobaliLavoro.CartellaLavori = cartelle.Lavori;
    GlobaliLavoro.CartellaProgramma = StatoCAD.CartellaProgramma;
    // Before anything is made there: another program's opening leaves alone what is ours.
    SegnaProgrammaNellaCartella(CartellaTemporaneaTabelle());

    ImpostazioniVarie varie;
    varie.AggiornaDisegno = ZovIni::AggDis.Valore();
    GlobaliLavoro.CaricaBitmapStampe = ZovIni::CarBmpStampe.Valore();
    // Kept in capitals, so later comparisons need not care about the letter case used in the
    // settings.
    varie.MessaggioInstallazione = ZovIni::InstMsg.Valore().toUpper();
    return varie;
}

// The longer the name, the shorter the text around it: up to 9 characters get "Lavoro Corrente:",
// 10 to 19 get "Lavoro:", and 20 or more stand alone. An empty name still gets the long form, with
// nothing after it.
QString TestoEtichettaLavoro(const QString& nomeLavoro) {
    if (nomeLavoro.size() <= 9)
        return TraduciFormato("Lavoro Corrente: %s", {nomeLavoro});
    if (nomeLavoro.size() >= 20)
        return nomeLavoro;
    return TraduciFormato("Lavoro: %s", {nomeLavoro});
}

// Gives a number above those of the autosaves already in the program folder, so a new progressive
// save does not overwrite them. With CAD~0.SAV and CAD~7.SAV the result is 8: gaps are not filled.
// With no numbered file it is 0.
int PrimoContatoreAutosalvataggio() {
    // At least one digit is required, so CAD~AUTO.SAV is not counted.
    static const QRegularExpression numerato(QStringLiteral("^CAD~(\\d+)\\.SAV$"),
                                             QRegularExpression::CaseInsensitiveOption);
    int primo = 0;
    const QStringList files = QDir(StatoCAD.CartellaProgramma).entryList(QDir::Files);
    for (const QString& nome : files) {
        // Sorted as text, 10 comes before 9, so the highest number has to be sought over all the
        // names instead of taken from the last.
        const auto trovato = numerato.match(nome);
        if (trovato.hasMatch())
            primo = std::max(primo, trovato.captured(1).toInt() + 1);
    }
    return primo;
}

// Writes the drawing in DXF format under a .SAV name. StatoCAD.DisegnoModificato is not cleared
// here, so an autosave does not by itself make the drawing count as saved.
bool EseguiAutosalvataggio(int& contatore) {
    UI().CursoreAttesa(true);
    QString nomeFile = StatoCAD.CartellaProgramma + "CAD~AUTO.SAV";
    // In progressive mode each save gets a new file: a counter of 8 writes CAD~8.SAV and leaves 9
    // with the caller, even if the write then fails. Otherwise CAD~AUTO.SAV is used every time and
    // the counter stays as it is.
    if (StatoCAD.AutosalvataggioProgressivo)
        nomeFile = StatoCAD.CartellaProgramma + "CAD~" + QString::number(contatore++) + ".SAV";
    ScriviMessaggio(Traduci("Autosalvataggio") + ' ' + nomeFile + " ...");
    QString errore;
    const bool scritto =
        ScriviFileDXF(nomeFile, 0, DecimaliDisegnoDXF, OpzioniAutosalvataggioDXF, errore);
    // The OK is appended to the message already shown, while a failure gets a message of its own
    // with the reason that the writer left in errore.
    if (scritto)
        AccodaMessaggio("OK");
    else
        ScriviMessaggio(Traduci("Errore durante il salvataggio del file") + " (" + errore + ')');
    // Reached on success and on failure alike, because nothing returns earlier; a return added
    // above would leave the wait cursor on.
    UI().CursoreAttesa(false);
    return scritto;
}
