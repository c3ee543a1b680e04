#!/usr/bin/python3
"""The East, North, Up standard deviations of each epoch of an RTKLIB solution (x/y/z-ecef,
sdx sdy sdz sdxy sdyz sdzx as signed roots of the covariance terms) rotated with numpy, and
the GDOP, PDOP, HDOP, VDOP of each epoch's valid satellites of its status file ($SAT lines)
from numpy's inv(GᵀG).

usage: dop_covarianza.py SOLUTION STATUS -> "E N U" lines, then "DOP G P H V" lines
"""
import math
import sys

import numpy as np

A, F = 6378137.0, 1 / 298.257223563
E2 = F * (2 - F)


def latitudine(x, y, z):
    p = math.hypot(x, y)
    lat = math.atan2(z, p * (1 - E2))
    for _ in range(10):
        n = A / math.sqrt(1 - E2 * math.sin(lat) ** 2)
        h = p / math.cos(lat) - n
        lat = math.atan2(z, p * (1 - E2 * n / (n + h)))
    return lat, math.atan2(y, x)


for riga in open(sys.argv[1]):
    if riga.startswith("%") or not riga.strip():
        continue
    try:
        c = [float(v) for v in riga.split()]
    except ValueError:
        continue
    if len(c) < 13:
        continue
    x, y, z = c[2:5]
    sd = c[7:13]
    t = lambda s: s * abs(s)
    q = np.array([[t(sd[0]), t(sd[3]), t(sd[5])],
                  [t(sd[3]), t(sd[1]), t(sd[4])],
                  [t(sd[5]), t(sd[4]), t(sd[2])]])
    fi, la = latitudine(x, y, z)
    r = np.array([[-math.sin(la), math.cos(la), 0],
                  [-math.sin(fi) * math.cos(la), -math.sin(fi) * math.sin(la), math.cos(fi)],
                  [math.cos(fi) * math.cos(la), math.cos(fi) * math.sin(la), math.sin(fi)]])
    enu = r @ q @ r.T
    print(" ".join(f"{math.sqrt(enu[i, i]):.9f}" for i in range(3)))

epoche = {}
for riga in open(sys.argv[2]):
    c = riga.strip().split(",")
    if c[0] != "$SAT" or c[9] != "1":
        continue
    epoche.setdefault(c[2], {})[c[3]] = (math.radians(float(c[5])), math.radians(float(c[6])))
for tempo, sat in epoche.items():
    g = np.array([[math.cos(el) * math.sin(az), math.cos(el) * math.cos(az), math.sin(el), 1]
                  for az, el in sat.values()])
    h = np.linalg.inv(g.T @ g)
    d = np.diag(h)
    print(f"DOP {tempo} {math.sqrt(d.sum()):.9f} {math.sqrt(d[:3].sum()):.9f} "
          f"{math.sqrt(d[:2].sum()):.9f} {math.sqrt(d[2]):.9f}")
