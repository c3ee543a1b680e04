;; Modelli di tratteggio del programma.
;; Ogni modello: *NOME,descrizione poi una riga per famiglia di linee parallele:
;; angolo in gradi, origine x,y, spostamento dx,dy tra due linee della famiglia,
;; poi gli elementi (tratto > 0, spazio < 0, punto 0); senza elementi la linea e' continua.

*LINEE45,Linee a 45 gradi
45, 0,0, 0,.125

*LINEE135,Linee a 135 gradi
135, 0,0, 0,.125

*ORIZZONTALI,Linee orizzontali
0, 0,0, 0,.125

*VERTICALI,Linee verticali
90, 0,0, 0,.125

*GRIGLIA,Griglia di linee incrociate
0, 0,0, 0,.125
90, 0,0, 0,.125

*GRIGLIA45,Griglia di linee incrociate a 45 gradi
45, 0,0, 0,.125
135, 0,0, 0,.125

*MATTONI,Muratura in mattoni
0, 0,0, 0,.2
90, 0,0, .2,.2, .2,-.2

*TERRENO,Terreno naturale: gruppi di tratti alternati
0, 0,.0625, .25,.25, .25,-.25
0, 0,.125, .25,.25, .25,-.25
0, 0,.1875, .25,.25, .25,-.25
90, .0625,.25, .25,.25, .25,-.25
90, .125,.25, .25,.25, .25,-.25
90, .1875,.25, .25,.25, .25,-.25

*GHIAIA,Ghiaia: ciottoli e granuli sparsi
0, 0,0, .13,.21, 0,-.37
0, .19,.07, .29,.23, 0,-.41
30, .05,.11, .23,.31, .07,-.53
150, .27,.17, .19,.29, .06,-.49
105, .33,.02, .21,.27, .05,-.47

*CALCESTRUZZO,Calcestruzzo: inerti e punti
0, 0,0, .09,.13, 0,-.19
0, .04,.05, .17,.11, 0,-.23
45, .11,.02, .27,.29, .08,-.61
165, .21,.14, .23,.31, .07,-.57
285, .06,.19, .19,.27, .06,-.51

*ACQUA,Acqua: tratti orizzontali sfalsati
0, 0,0, .25,.125, .25,-.25

*PUNTI,Punti regolari
0, 0,0, .0625,.125, 0,-.125

*ASFALTO,Asfalto: punti fitti e sfalsati
0, 0,0, .05,.07, 0,-.1
0, .03,.035, .05,.07, 0,-.1
