// The place-search map as a web page of our own (share/MappaLuoghi.html, on Debian's Leaflet)
// in Qt WebEngine, driven by scripts and answering through a QWebChannel object. This is the
// one file that includes WebEngine: its headers are heavy, and nothing else needs them.
#include "gnss/GMAPAnalisi.h"
#include "gnss/MappaLuoghiQt.h"
#include "platform/Percorsi.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// What the page calls: ready, its view changed, a click.
class PonteMappa : public QObject {
    Q_OBJECT
  public:
    // MappaWeb's constructor fills these three before a page is loaded. The slots below call them
    // without a test, and calling an empty std::function throws, so a new one must be set there
    // too.
    std::function<void()> Pronta;
    std::function<void(double, double, int, const QString&)> Stato;
    std::function<void(double, double)> Clic;

  public Q_SLOTS:
    void pronta() { Pronta(); }
    void stato(double latitudine, double longitudine, int zoom, const QString& tipo) {
        Stato(latitudine, longitudine, zoom, tipo);
    }
    void clic(double latitudine, double longitudine) { Clic(latitudine, longitudine); }
};

// The text is pasted into a script, so it needs a point as decimal separator and no exponent
// whatever the locale: 45.5 becomes 45.5000000000.
QString Numero(double valore) {
    return QString::number(valore, 'f', 10);
}

// Commands go out as script text for the page's zov object. What the page reports comes back
// through Ponte and is kept in fields, because runJavaScript is asynchronous and Centro, Zoom and
// Tipo have to answer at once.
class MappaWeb final : public MappaLuoghi {
  public:
    explicit MappaWeb(QWidget* genitore) : VistaWeb(new QWebEngineView(genitore)) {
        VistaWeb->setObjectName("MappaWeb");
        // The page is a local file that loads the tiles and Leaflet's own files.
        QWebEngineSettings* impostazioni = VistaWeb->settings();
        impostazioni->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        impostazioni->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        // Channel and bridge are children of the view and are deleted with it, so the plain
        // pointers to them need no delete of their own.
        Canale = new QWebChannel(VistaWeb);
        Ponte = new PonteMappa;
        Ponte->setParent(VistaWeb);
        // The page's script finds the object in the channel by this name; the two have to change
        // together.
        Canale->registerObject(QStringLiteral("ponte"), Ponte);
        VistaWeb->page()->setWebChannel(Canale);
        Ponte->Pronta = [this] { PaginaPronta(); };
        Ponte->Stato = [this](double latitudine, double longitudine, int zoom,
                              const QString& tipo) {
            CentroMappa = {latitudine, longitudine};
            ZoomMappa = zoom;
            TipoMappa = TipiMappa.indexOf(tipo);
        };
        Ponte->Clic = [this](double latitudine, double longitudine) {
            if (AlClic)
                AlClic(latitudine, longitudine);
        };
        // Only failure matters here. A page that has loaded is not yet a map that answers: that is
        // told by the page itself when it calls pronta.
        QObject::connect(VistaWeb, &QWebEngineView::loadFinished, VistaWeb, [this](bool riuscito) {
            if (!riuscito)
                Guasto(QStringLiteral("pagina della mappa non caricata"));
        });
        QObject::connect(
            VistaWeb->page(), &QWebEnginePage::renderProcessTerminated, VistaWeb,
            [this](QWebEnginePage::RenderProcessTerminationStatus stato, int codice) {
                if (stato != QWebEnginePage::NormalTerminationStatus)
                    Guasto(
                        QStringLiteral("motore della pagina interrotto (codice %1)").arg(codice));
            });
    }

    // The view goes with the map: its calls back land here.
    ~MappaWeb() override { delete VistaWeb.data(); }

    QWidget* Vista() override { return VistaWeb; }

    // The known centre, zoom and type are set at once, so they can be read while the page is still
    // loading.
    void Crea(const OpzioniMappa& opzioni) override {
        CentroMappa = {opzioni.Latitudine, opzioni.Longitudine};
        ZoomMappa = opzioni.Zoom;
        TipoMappa = opzioni.Tipo;
        QJsonObject tessere;
        // value(t) gives an empty text for a type without tiles, so the page finds a key for every
        // type in TipiMappa.
        for (int t = 0; t < TipiMappa.size(); ++t)
            tessere[TipiMappa[t]] = opzioni.Tessere.value(t);
        // A type index outside TipiMappa falls back to the entry at 1, so that list needs at least
        // two names.
        const QJsonObject oggetto{{"lat", opzioni.Latitudine},
                                  {"lon", opzioni.Longitudine},
                                  {"zoom", opzioni.Zoom},
                                  {"tipo", TipiMappa.value(opzioni.Tipo, TipiMappa[1])},
                                  {"controlloTipo", opzioni.TipoMappa},
                                  {"controlloZoom", opzioni.ZoomVisibile},
                                  {"controlloScala", opzioni.Scala},
                                  {"mirino", opzioni.Mirino},
                                  {"tessere", tessere}};
        // A new page: the map is built first of all, then what is asked before it is ready.
        Pronta = false;
        // An assignment, not an append: commands still waiting for an earlier page are dropped,
        // and zov.crea stands first in the queue.
        InAttesa = QStringList{
            "zov.crea(" + QString::fromUtf8(QJsonDocument(oggetto).toJson(QJsonDocument::Compact)) +
            ");"};
        VistaWeb->load(QUrl::fromLocalFile(CartellaDefaultProgramma() + "MappaLuoghi.html"));
    }

    void Centra(double latitudine, double longitudine) override {
        Esegui("zov.centra(" + Numero(latitudine) + ',' + Numero(longitudine) + ");");
    }
    void ImpostaControllo(ControlloMappa controllo, bool visibile) override {
        // Indexed by the value of ControlloMappa, so the order must follow that enum: Zoom is 1
        // and gives "zoom".
        static const char* const Nomi[] = {"tipo", "zoom", "scala"};
        Esegui(QStringLiteral("zov.controllo('%1',%2);")
                   .arg(Nomi[static_cast<int>(controllo)], visibile ? "true" : "false"));
    }
    void MostraMirino(bool visibile) override {
        Esegui(QStringLiteral("zov.mirino(%1);").arg(visibile ? "true" : "false"));
    }
    void MostraContrassegni(const std::vector<RGooPoint>& punti) override {
        Esegui("zov.contrassegni(" + QString::fromUtf8(ContrassegniJson(punti)) + ");");
    }
    void AnimaContrassegno(int indice, bool animato) override {
        Esegui(QStringLiteral("zov.anima(%1,%2);").arg(indice).arg(animato ? "true" : "false"));
    }
    void MostraContrassegno(int indice, bool visibile) override {
        Esegui(QStringLiteral("zov.visibile(%1,%2);").arg(indice).arg(visibile ? "true" : "false"));
    }
    std::pair<double, double> Centro() const override { return CentroMappa; }
    int Zoom() const override { return ZoomMappa; }
    int Tipo() const override { return TipoMappa; }

  private:
    // Every command passes through here, so the choice between running it and keeping it is made
    // in one place.
    void Esegui(const QString& script) {
        if (Pronta)
            VistaWeb->page()->runJavaScript(script);
        else
            InAttesa << script;
    }
    // The queue goes out as one script, which keeps its order and gives a single completion:
    // AllaPronta is called when the map has been created and the waiting commands have run. Pronta
    // is set first, so commands given from then on go straight to the page.
    void PaginaPronta() {
        Pronta = true;
        VistaWeb->page()->runJavaScript(InAttesa.join('\n'), [this](const QVariant&) {
            if (AllaPronta)
                AllaPronta();
        });
        InAttesa.clear();
    }
    void Guasto(const QString& motivo) {
        if (AlGuasto)
            AlGuasto(motivo);
    }

    // The parent widget may delete the view before this object goes. The pointer is then null, and
    // the delete in the destructor does nothing.
    QPointer<QWebEngineView> VistaWeb;
    QWebChannel* Canale = nullptr;
    PonteMappa* Ponte = nullptr;
    bool Pronta = false;
    QStringList InAttesa;
    std::pair<double, double> CentroMappa{0, 0};
    int ZoomMappa = 17;
    int TipoMappa = 1;
};

} // namespace

std::unique_ptr<MappaLuoghi> CreaMappaWeb(QWidget* genitore) {
    return std::make_unique<MappaWeb>(genitore);
}

void PreparaMotoreWeb() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A value already set in the environment is left as it is, whatever it says.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

CreatoreMappa& CreatoreMappaLuoghi() {
    // Returned by reference so that it can be replaced by assignment. As a local static it is set
    // at the first call, whatever the order in which other globals are initialised.
    static CreatoreMappa creatore = CreaMappaWeb;
    return creatore;
}

#include "MappaWebQt.moc"
