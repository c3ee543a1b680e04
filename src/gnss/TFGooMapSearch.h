#pragma once
// "Ricerca e analisi dei luoghi": the job's points on a web map and in a list with their WGS84
// latitude and longitude; the map centred on typed, kept or searched places; a click on the
// map asks the web services for the elevation and the address there.
#include "forms/FinestraModuloQt.h"
#include "gnss/GMAPAnalisi.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class MappaLuoghi;
class ModelloPuntiMappa;
class QCheckBox;
class QNetworkAccessManager;
class QNetworkReply;
class QTableView;

class TFGooMapSearch : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFGooMapSearch(QWidget* padre = nullptr);
    ~TFGooMapSearch() override;

    QCheckBox* CBTipoMappa;
    QCheckBox* CBZoom;
    QCheckBox* CBPan;
    QCheckBox* CBScala;
    QCheckBox* CBStreetView;
    QCheckBox* CBMirino;
    QComboBox* CBMapCenter;
    QPushButton* BtImpostaCentro;
    QPushButton* BTImportaCentroDaMappa;
    QPushButton* BtSalvaCentroMappa;
    // The grid of the job's coordinates, kept in the job's settings when chosen, and its name
    // over the map.
    QComboBox* CBSistema;
    QLabel* LbSistema;
    QComboBox* CBAddress;
    QPushButton* BtCercaIndirizzo;
    QLabel* LbPosizione;
    QLabel* LbStatoMappa;
    QTableView* SGPunti;
    QPushButton* SBAnima;
    QPushButton* SBNascondi;
    QPushButton* SBCanc1Pt;
    QPushButton* SBDelAllPt;
    QPushButton* BtChiudi;

    // The settings and the job's points, as the dialog opens; the map built on them.
    void CaricaImpostazioni();
    // GMAP.INI as the dialog leaves it: the points kept, the last view, the controls.
    void ScriviImpostazioni();
    const std::vector<RGooPoint>& Punti() const { return Elenco; }
    MappaLuoghi& Mappa() { return *MappaWeb; }

  private:
    void CaricaPunti();
    void CBSistemaChange();
    void MostraPunti();
    int RigaScelta() const;
    // The check boxes of the map's controls with the settings that keep them.
    std::array<std::pair<QCheckBox*, const Impostazione<bool>*>, 6> CaselleControlli() const;
    void BtImpostaCentroClick();
    void BTImportaCentroDaMappaClick();
    void BtSalvaCentroMappaClick();
    void BtCercaIndirizzoClick();
    void SBAnimaClick();
    void SBNascondiClick();
    void SBCanc1PtClick();
    void SBDelAllPtClick();
    void BtChiudiClick();
    void MappaClick(double latitudine, double longitudine);
    void Chiedi(const QUrl& indirizzo, std::function<void(QNetworkReply&)> risposta);
    void MostraPosizione();

    std::vector<RGooPoint> Elenco;
    std::unique_ptr<MappaLuoghi> MappaWeb;
    ModelloPuntiMappa* Modello;
    QNetworkAccessManager* Rete;
    // The last clicked position, its elevation and address.
    double LatitudineClic = 0, LongitudineClic = 0, QuotaClic = 0;
    QString IndirizzoClic;
    int TipoIniziale = 1;
};

// The whole life of the dialog: opened on the current job, GMAP.INI written when it closes.
void MostraRicercaLuoghi();
