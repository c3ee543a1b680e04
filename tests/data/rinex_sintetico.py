#!/usr/bin/python3
"""Writes two minutes at 1 Hz of base and rover RINEX 2.11 observations (C1, L1, L2, P2) of
seven GPS satellites flown on made-up broadcast ephemerides, with no atmosphere and no clock
errors, and their navigation file; then prints the true geocentric X Y Z of base and rover.

usage: rinex_sintetico.py FOLDER  -> FOLDER/BASE.OBS, BASE.NAV, ROVER.OBS, ROVER.NAV
"""
import math
import os
import sys

import numpy as np

MU = 3.9860050e14
OMEGA_E = 7.2921151467e-5
C = 299792458.0
F1, F2 = 1575.42e6, 1227.60e6
A_WGS, F_WGS = 6378137.0, 1 / 298.257223563
SQRT_A = 5153.7
INCLINAZIONE = math.radians(55.0)

# 2026/12/14 12:00:00 GPS time
SETTIMANA, TOW0 = 2449, 1 * 86400 + 12 * 3600.0
ANNO, MESE, GIORNO, ORA = 2026, 12, 14, 12
EPOCHE = 120


def geocentriche(lat, lon, h):
    e2 = F_WGS * (2 - F_WGS)
    lat, lon = math.radians(lat), math.radians(lon)
    n = A_WGS / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    return np.array([(n + h) * math.cos(lat) * math.cos(lon),
                     (n + h) * math.cos(lat) * math.sin(lon),
                     (n * (1 - e2) + h) * math.sin(lat)])


def assi_locali(lat, lon):
    lat, lon = math.radians(lat), math.radians(lon)
    return np.array([[-math.sin(lon), math.cos(lon), 0],
                     [-math.sin(lat) * math.cos(lon), -math.sin(lat) * math.sin(lon), math.cos(lat)],
                     [math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat)]])


def posizione_satellite(eph, t):
    a = SQRT_A ** 2
    tk = t - TOW0
    u = eph["M0"] + math.sqrt(MU / a ** 3) * tk  # circular orbit, argument of perigee 0
    om = eph["OMEGA0"] - OMEGA_E * tk - OMEGA_E * TOW0
    x, y = a * math.cos(u), a * math.sin(u)
    return np.array([x * math.cos(om) - y * math.cos(INCLINAZIONE) * math.sin(om),
                     x * math.sin(om) + y * math.cos(INCLINAZIONE) * math.cos(om),
                     y * math.sin(INCLINAZIONE)])


def distanza(eph, t, ricevitore):
    tau = 0.07
    for _ in range(8):
        s = posizione_satellite(eph, t - tau)
        ang = OMEGA_E * tau
        r = np.array([math.cos(ang) * s[0] + math.sin(ang) * s[1],
                      -math.sin(ang) * s[0] + math.cos(ang) * s[1], s[2]])
        rho = np.linalg.norm(r - ricevitore)
        tau = rho / C
    return rho


def scegli_satelliti(base, lat, lon):
    r = assi_locali(lat, lon)
    scelti = []
    for i in range(6):
        for j in range(12):
            eph = {"OMEGA0": math.radians(60 * i + 7), "M0": math.radians(30 * j + 11)}
            enu = r @ (posizione_satellite(eph, TOW0) - base)
            el = math.degrees(math.asin(enu[2] / np.linalg.norm(enu)))
            az = math.degrees(math.atan2(enu[0], enu[1])) % 360
            if el > 35 and all(abs((az - s[2] + 180) % 360 - 180) > 25 for s in scelti):
                scelti.append((eph, el, az))
    scelti.sort(key=lambda s: -s[1])
    return [s[0] for s in scelti[:7]]


def d19(v):
    return f"{v:19.12E}"


def testata(tipo, righe):
    return "".join(f"{t:<60}{e}\n" for t, e in [(tipo, "RINEX VERSION / TYPE")] + righe +
                   [("", "END OF HEADER")])


def scrivi_nav(percorso, satelliti):
    testo = testata("     2.11           N: GPS NAV DATA", [
        ("rinex_sintetico.py", "PGM / RUN BY / DATE")])
    for prn, eph in satelliti:
        testo += f"{prn:2d} {ANNO % 100:02d} {MESE:2d} {GIORNO:2d} {ORA:2d}  0  0.0" + d19(0) + d19(0) + d19(0) + "\n"
        righe = [(1, 0, 0, eph["M0"]), (0, 0.0, 0, SQRT_A), (TOW0, 0, eph["OMEGA0"], 0),
                 (INCLINAZIONE, 0, 0, 0), (0, 1, SETTIMANA, 0), (2.0, 0, 0, 1),
                 (TOW0 - 30, 4, 0, 0)]
        for r in righe:
            testo += "   " + "".join(d19(v) for v in r) + "\n"
    with open(percorso, "w") as f:
        f.write(testo)


def scrivi_obs(percorso, nome, ricevitore, satelliti):
    x, y, z = ricevitore
    testo = testata("     2.11           OBSERVATION DATA    G (GPS)", [
        ("rinex_sintetico.py", "PGM / RUN BY / DATE"),
        (nome, "MARKER NAME"),
        ("", "OBSERVER / AGENCY"),
        ("1                   SINTETICO", "REC # / TYPE / VERS"),
        ("1                   SINTETICO", "ANT # / TYPE"),
        (f"{x:14.4f}{y:14.4f}{z:14.4f}", "APPROX POSITION XYZ"),
        (f"{0:14.4f}{0:14.4f}{0:14.4f}", "ANTENNA: DELTA H/E/N"),
        ("     1     1", "WAVELENGTH FACT L1/2"),
        ("     4    C1    L1    L2    P2", "# / TYPES OF OBSERV"),
        ("     1.000", "INTERVAL"),
        (f"  {ANNO:4d}    {MESE:2d}    {GIORNO:2d}    {ORA:2d}     0    0.0000000     GPS",
         "TIME OF FIRST OBS"),
    ])
    for k in range(EPOCHE):
        t = TOW0 + k
        minuti, secondi = divmod(k, 60)
        testo += (f" {ANNO % 100:02d} {MESE:2d} {GIORNO:2d} {ORA:2d} {minuti:2d}{secondi:11.7f}"
                  f"  0{len(satelliti):3d}" + "".join(f"G{p:02d}" for p, _ in satelliti) + "\n")
        for prn, eph in satelliti:
            rho = distanza(eph, t, ricevitore)
            l1 = rho * F1 / C + 1000 * prn
            l2 = rho * F2 / C + 700 * prn
            testo += "".join(f"{v:14.3f}  " for v in (rho, l1, l2, rho)).rstrip() + "\n"
    with open(percorso, "w") as f:
        f.write(testo)


def main():
    cartella = sys.argv[1]
    lat, lon, h = 45.5, 9.17, 120.5
    base = geocentriche(lat, lon, h)
    # 1,234.567 m on the horizon of the base, the rover at the same height
    est, nord = 1234.567 * math.sin(math.radians(35)), 1234.567 * math.cos(math.radians(35))
    r = assi_locali(lat, lon)
    rover = base + r.T @ np.array([est, nord, 0.0])
    satelliti = list(zip([2, 5, 9, 13, 17, 21, 26], scegli_satelliti(base, lat, lon)))
    for nome, pos in (("BASE", base), ("ROVER", rover)):
        scrivi_obs(os.path.join(cartella, nome + ".OBS"), nome, pos, satelliti)
        scrivi_nav(os.path.join(cartella, nome + ".NAV"), satelliti)
    print(f"{base[0]:.4f} {base[1]:.4f} {base[2]:.4f}")
    print(f"{rover[0]:.4f} {rover[1]:.4f} {rover[2]:.4f}")
    print(f"{TOW0 + 60:.1f}")


main()
