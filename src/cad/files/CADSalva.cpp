#include "cad/files/CADSalva.h"

#include "cad/files/CADDXF.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADDisegnoAccantonato.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "foundation/CADZoom.h"
#include "foundation/Messaggi.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

// CAD.INI [COMPATIBILITA]: the export profiles C0 ... C<Num>, the one chosen last, and whether
// the save offers no choice of them.
constexpr Impostazione<QString> Profilo{FileImpostazioniCAD, "COMPATIBILITA", "C%1", "",
                                        PredefinitoDalRecord};
constexpr Impostazione<int> UltimoProfilo{FileImpostazioniCAD, "COMPATIBILITA", "Num", -1};
constexpr Impostazione<int> ProfiloScelto{FileImpostazioniCAD, "COMPATIBILITA", "UltimaConf", 0};
constexpr Impostazione<int> OpzioniNascoste{FileImpostazioniCAD, "COMPATIBILITA", "SaveDxfOptHide",
                                            0};
const QString SeparatoreProfilo = QStringLiteral("\u00A7");

void MostraTitoloDisegno() {
    const QString& file = StatoCAD.FileDisegno;
    UI().ImpostaTitoloPrincipale(file.isEmpty()
                                     ? StatoCAD.IntestazioneProgramma
                                     : StatoCAD.IntestazioneProgramma + " - [" + file + ']');
}

// Autosaves and prototypes are opened as templates: the drawing stays without a name, so
// that a save asks for one instead of overwriting what was recovered.
bool FileSenzaNome(const QString& nomeFile) {
    static const QRegularExpression autosalvataggio(QStringLiteral("^CAD~(AUTO|\\d+)\\.SAV$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    const QString nome = QFileInfo(nomeFile.trimmed()).fileName();
    return autosalvataggio.match(nome).hasMatch() || EstensioneFile(nome) == QLatin1String("RIF");
}

void SegnalaErroreLettura(const QString& errore) {
    const QString tradotto = Traduci(errore);
    MostraErrore(Traduci("Si e' verificato un errore durante la lettura del file DXF") + "\n(" +
                     tradotto + ')',
                 MB_OK | MB_ICONERROR);
    ScriviMessaggio(Traduci("Errore durante il caricamento: disegno scartato") + " (" + tradotto +
                    ')');
}

int CampoProfilo(const QStringList& campi, int posizione, int predefinito) {
    bool numero = false;
    const int valore = campi.value(posizione).trimmed().toInt(&numero);
    return numero ? valore : predefinito;
}

ProfiloEsportazione LeggiProfilo(int k) {
    const QString numero = QString::number(k);
    const QString record = Profilo.ValoreOppure("COMP" + numero, numero);
    const QStringList campi = record.split(SeparatoreProfilo);
    ProfiloEsportazione profilo;
    profilo.Nome = campi.value(0).trimmed();
    for (size_t i = 0; i < profilo.Valori.size(); ++i)
        profilo.Valori[i] =
            CampoProfilo(campi, static_cast<int>(i) + 1, ValoriProfiloPredefiniti[i]);
    return profilo;
}

QString RecordProfilo(const QString& nome, const ValoriProfilo& valori) {
    QStringList campi{nome};
    for (int valore : valori)
        campi << QString::number(valore);
    return campi.join(SeparatoreProfilo);
}

} // namespace

bool FileDXFDiTesto(const QString& nomeFile, QString& errore) {
    constexpr qint64 Inizio = 65536;
    QFile file(nomeFile);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray dati = file.read(Inizio);
    if (!DXFBinario(dati, true))
        return true;
    errore = TraduciFormato("Il file %s non e' un disegno DXF in formato testo",
                            {QFileInfo(nomeFile).fileName()});
    return false;
}

void CaricaFileDisegno(const QString& nomeFile, bool apri) {
    const QString titolo = apri ? Traduci("Apri") : Traduci("Importa");
    QString file = nomeFile.trimmed();
    if (file.isEmpty())
        file = UI().ScegliFileDaAprire(titolo, StatoCAD.CartellaDisegni,
                                       "Files DXF (*.dxf *.DXF);;Files DWG (*.dwg *.DWG);;"
                                       "Files Autosalvataggio (*.sav *.SAV);;"
                                       "Prototipi (*.rif *.RIF);;Tutti i files (*)")
                   .trimmed();
    if (file.isEmpty())
        return;
    // The file read is the one that exists, whatever the letters typed: it is the one a
    // later save must overwrite.
    file = RisolviPercorso(file);
    // A DWG is read through the DXF its conversion writes beside it.
    if (QFileInfo(file).suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0) {
        QString dxf;
        if (!ServiziCAD.ImportazioneDwg(file, dxf))
            return;
        file = dxf;
    }
    // A file that is no drawing is refused before anything is asked.
    if (QString errore; !FileDXFDiTesto(file, errore)) {
        SegnalaErroreLettura(errore);
        return;
    }
    // A save refused or failed before an open stops the open: the changes stay.
    if (apri && !ConfermaAbbandonoDisegno(true))
        return;
    UI().CursoreAttesa(true);
    ScriviMessaggio(titolo + ' ' + file + " ...");
    if (!apri) {
        ++StatoCAD.IdOperazioneAnnulla;
        RegistraOperazioneAnnulla(StatoCAD.IdOperazioneAnnulla, CodiceAnnullaImportazione, 0, true,
                                  true);
    }
    // An open reads into a drawing of its own: the current one is set aside and comes back
    // whole when the file cannot be read.
    std::optional<DisegnoAccantonato> precedente;
    if (apri)
        precedente.emplace();
    const QString nomePrecedente = StatoCAD.FileDisegno;
    QString errore;
    // Imported records carry the undo operation just registered, so one Undo removes them.
    const bool letto = LeggiFileDXF(apri ? 0 : 1, file, StatoCAD.ListaEntita, QStringLiteral("*"),
                                    errore, apri ? 0 : 1, apri ? 0 : StatoCAD.IdOperazioneAnnulla);
    if (!letto) {
        if (precedente)
            precedente->Ripristina();
        UI().CursoreAttesa(false);
        SegnalaErroreLettura(errore);
        return;
    }
    precedente.reset();
    if (apri) {
        AggiornaFileRecenti(nomePrecedente);
        StatoCAD.FileDisegno = FileSenzaNome(file) ? QString() : file;
        MostraTitoloDisegno();
        StatoCAD.DisegnoModificato = false;
        ScriviFileRecenti();
    } else {
        StatoCAD.DisegnoModificato = true;
    }
    MostraDisegnoCaricato(apri);
    UI().CursoreAttesa(false);
}

QString NomeFileDXF(const QString& nomeFile) {
    const QString nome = nomeFile.trimmed();
    if (nome.isEmpty() || QFileInfo(nome).fileName().contains('.'))
        return nome;
    return nome + QStringLiteral(".dxf");
}

void ApriDisegno() {
    CaricaFileDisegno(QString(), true);
}

void ImportaDisegno() {
    CaricaFileDisegno(QString(), false);
}

bool ConfermaAbbandonoDisegno(bool annullaComando) {
    if (!StatoCAD.DisegnoModificato)
        return true;
    const int risposta = UI().ChiediSalvataggioDisegno();
    if (risposta != IDYES && risposta != IDNO)
        return false;
    // The command in progress ends first, so that the save-as dialog a save may open does
    // not find it half done.
    if (annullaComando)
        AnnullaComando();
    return risposta == IDNO || SalvaDisegno();
}

bool ScriviDisegnoSuFile(const QString& nomeFile, int ambito, int decimali,
                         const std::array<int, 15>& opzioni) {
    AnnullaComando();
    UI().CursoreAttesa(true);
    ScriviMessaggio(TraduciFormato("Salva %s ...", {nomeFile}));
    QString errore;
    const bool scritto = ScriviFileDXF(nomeFile, ambito, decimali, opzioni, errore);
    UI().CursoreAttesa(false);
    if (!scritto) {
        MostraErrore(Traduci("Si e' verificato un errore durante il salvataggio del file DXF") +
                         "\n(" + Traduci(errore) + ')',
                     MB_OK | MB_ICONERROR);
        ScriviMessaggio(Traduci("Errore durante il salvataggio del file") + " (" + errore + ')');
        return false;
    }
    StatoCAD.FileDisegno = nomeFile;
    StatoCAD.DisegnoModificato = false;
    MostraTitoloDisegno();
    ScriviFileRecenti();
    AccodaMessaggio(Traduci("OK"));
    return true;
}

bool SalvaDisegno() {
    const QString nomeFile = StatoCAD.FileDisegno.trimmed();
    if (nomeFile.isEmpty())
        return SalvaDisegnoConNome();
    // The format the file was read in or last written with, whenever that was: a drawing of
    // another program keeps its version, one saved with a profile keeps the profile's format.
    const FormatoDXF formato = FormatoFileDXF(nomeFile);
    return ScriviDisegnoSuFile(nomeFile, 0, formato.Decimali, formato.Opzioni);
}

bool SalvaDisegnoConNome() {
    return ServiziCAD.DialogoSalvaConNome();
}

bool SalvaConNomeSenzaDialogo() {
    const QString nomeFile = UI().ScegliFileDaSalvare(
        Traduci("Salva"), StatoCAD.FileDisegno.trimmed(), "File DXF (*.dxf);;Tutti i files (*)");
    if (nomeFile.trimmed().isEmpty())
        return false;
    return ScriviDisegnoSuFile(NomeFileDXF(nomeFile), 0, DecimaliDisegnoDXF, OpzioniSalvataggioDXF);
}

ProfiloEsportazione LeggiProfiloEsportazione(int k) {
    return LeggiProfilo(k);
}

QStringList LeggiNomiProfiliEsportazione() {
    const int ultimo = UltimoProfilo.Valore();
    QStringList nomi;
    for (int k = 0; k <= ultimo; ++k)
        nomi << LeggiProfilo(k).Nome;
    return nomi;
}

int ProfiloEsportazioneIniziale() {
    return ProfiloScelto.Valore();
}

bool OpzioniEsportazioneNascoste() {
    return OpzioniNascoste.Valore() == 1;
}

int RegistraProfiloEsportazione(const QString& nome, const ValoriProfilo& valori) {
    const QString nomeProfilo = nome.trimmed();
    const QStringList nomi = LeggiNomiProfiliEsportazione();
    int k = static_cast<int>(
        nomi.indexOf(QRegularExpression("^" + QRegularExpression::escape(nomeProfilo) + "$",
                                        QRegularExpression::CaseInsensitiveOption)));
    const bool nuovo = k < 0;
    if (nuovo)
        k = UltimoProfilo.Valore() + 1;
    AccessoIni ini(FileImpostazioniCAD(), QString::number(k));
    if (nuovo)
        ini.Scrivi(UltimoProfilo, k);
    ini.Scrivi(Profilo, RecordProfilo(nomeProfilo, valori));
    ini.Scrivi(ProfiloScelto, k);
    ini.Conferma();
    return k;
}

std::array<int, 15> OpzioniDaProfilo(bool soloEntita, const ValoriProfilo& valori) {
    std::array<int, 15> opzioni{};
    opzioni[OpzioneDXF::SoloEntita] = soloEntita ? 1 : 0;
    std::copy(valori.begin(), valori.end(), opzioni.begin() + 1);
    return opzioni;
}

ValoriProfilo ProfiloDaOpzioni(const std::array<int, 15>& opzioni) {
    ValoriProfilo valori{};
    std::copy(opzioni.begin() + 1, opzioni.end(), valori.begin());
    return valori;
}
