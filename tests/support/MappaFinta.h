#pragma once
// The place-search map's stand-in: records every command as a line ("centra 45.5 9.25",
// "contrassegni 3", "anima 1 1", ...), keeps the centre the test or the last "centra" set,
// and is put in place of the web page for as long as a MappaFintaInUso lives.
#include "gnss/MappaLuoghiQt.h"

#include <QStringList>

class MappaFinta : public MappaLuoghi {
  public:
    explicit MappaFinta(QWidget* genitore);
    QWidget* Vista() override { return VistaFinta; }
    void Crea(const OpzioniMappa& opzioni) override;
    void Centra(double latitudine, double longitudine) override;
    void ImpostaControllo(ControlloMappa controllo, bool visibile) override;
    void MostraMirino(bool visibile) override;
    void MostraContrassegni(const std::vector<RGooPoint>& punti) override;
    void AnimaContrassegno(int indice, bool animato) override;
    void MostraContrassegno(int indice, bool visibile) override;
    std::pair<double, double> Centro() const override { return CentroMappa; }
    int Zoom() const override { return ZoomMappa; }
    int Tipo() const override { return TipoMappa; }

    QWidget* VistaFinta;
    QStringList Registro;
    OpzioniMappa Opzioni;
    // The markers last shown, by name.
    QStringList Contrassegni;
    std::pair<double, double> CentroMappa{0, 0};
    int ZoomMappa = 0;
    int TipoMappa = 0;
};

class MappaFintaInUso {
  public:
    MappaFintaInUso();
    ~MappaFintaInUso();
    MappaFintaInUso(const MappaFintaInUso&) = delete;
    MappaFintaInUso& operator=(const MappaFintaInUso&) = delete;

  private:
    CreatoreMappa Precedente;
};
