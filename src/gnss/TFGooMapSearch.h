#pragma once
// "Ricerca e analisi dei luoghi": the job's points in a list with their WGS84 latitude and
// longitude, a map centre typed, taken from a point or from the kept centres, and the web map
// opened on it in the desktop's browser.
#include "forms/FinestraModuloQt.h"
#include "gnss/GMAPAnalisi.h"

#include <vector>

class QTableWidget;

class TFGooMapSearch : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFGooMapSearch(QWidget* padre = nullptr);

    QComboBox* CBMapCenter;
    QPushButton* BtImpostaCentro;
    QPushButton* BtSalvaCentroMappa;
    QComboBox* CBTipoMappa;
    QSpinBox* SEZoom;
    QSpinBox* SEFuso;
    QTableWidget* SGPunti;
    QPushButton* SBCanc1Pt;
    QPushButton* SBDelAllPt;
    QPushButton* BtChiudi;

    // The settings and the job's points, as the dialog opens.
    void CaricaImpostazioni();
    // GMAP.INI as the dialog leaves it: the points kept, the last centre, type, zoom and zone.
    void ScriviImpostazioni();
    const std::vector<RGooPoint>& Punti() const { return Elenco; }

  private:
    void CaricaPunti();
    void MostraPunti();
    void BtImpostaCentroClick();
    void BtSalvaCentroMappaClick();
    void SGPuntiClick(int riga);
    void SBCanc1PtClick();
    void SBDelAllPtClick();
    void BtChiudiClick();

    std::vector<RGooPoint> Elenco;
};

// The whole life of the dialog: opened on the current job, GMAP.INI written when it closes.
void MostraRicercaLuoghi();
