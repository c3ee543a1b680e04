#pragma once
// The map that "Ricerca e analisi dei luoghi" drives: the web page in the program, a recording
// stand-in in the tests. Commands given before the page is ready are kept and sent in order
// once it is; the centre, zoom and type are the map's last known ones (those it was created
// with until it tells otherwise).
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;
struct RGooPoint;

// The controls the map can show or hide.
enum class ControlloMappa { TipoMappa, Zoom, Scala };

struct OpzioniMappa {
    double Latitudine = 0, Longitudine = 0;
    int Zoom = 17;
    int Tipo = 1; // index into TipiMappa
    bool TipoMappa = true, ZoomVisibile = true, Scala = true, Mirino = true;
    QStringList Tessere; // per map type, in the order of TipiMappa
};

class MappaLuoghi {
  public:
    virtual ~MappaLuoghi() = default;
    // The widget that shows the map, owned by the parent it was created with.
    virtual QWidget* Vista() = 0;
    virtual void Crea(const OpzioniMappa& opzioni) = 0;
    virtual void Centra(double latitudine, double longitudine) = 0;
    virtual void ImpostaControllo(ControlloMappa controllo, bool visibile) = 0;
    virtual void MostraMirino(bool visibile) = 0;
    // One marker per point, titled with its name, in one batch; the old ones removed.
    virtual void MostraContrassegni(const std::vector<RGooPoint>& punti) = 0;
    virtual void AnimaContrassegno(int indice, bool animato) = 0;
    virtual void MostraContrassegno(int indice, bool visibile) = 0;
    virtual std::pair<double, double> Centro() const = 0;
    virtual int Zoom() const = 0;
    // The index into TipiMappa, -1 for a type that is none of them.
    virtual int Tipo() const = 0;

    // A click on the map at a latitude and longitude.
    std::function<void(double, double)> AlClic;
    // The map is built and answers.
    std::function<void()> AllaPronta;
    // The map cannot be shown (the page did not load, its engine stopped): why.
    std::function<void(const QString&)> AlGuasto;
};

using CreatoreMappa = std::unique_ptr<MappaLuoghi> (*)(QWidget* genitore);
// The map the dialog creates; the web page unless a test puts its stand-in here (and back).
CreatoreMappa& CreatoreMappaLuoghi();
// The web page on Qt WebEngine.
std::unique_ptr<MappaLuoghi> CreaMappaWeb(QWidget* genitore);
// Before the application object: WebEngine shares the widgets' OpenGL contexts, and its
// sandbox cannot start as root (CI), where it is turned off.
void PreparaMotoreWeb();
