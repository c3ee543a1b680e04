# The sources no target links: the volume tools beside the engine between two models, the
# contours, the checks of lines, sections and triangles and the job-folder services, the
# model's triangle tables and their optimisation, the drawings of triangles and points, the
# points' model, index and export, printing to PDF and the work of the CAD's interactive
# dialogs. Should a target come to reach one, its link fails here and the source leaves this
# list; a new source no target reaches joins it, or the fuzz build makes its code for nothing.
# The sources listed are compiled for their syntax alone (src/CMakeLists.txt). The entries
# are joined into one CMake regular expression, which holds at most nine groups: new entries
# name their files one by one.
set(NON_RAGGIUNTI
    "/survey/volumes/TFin"
    "/survey/volumes/VELVolum"
    "/survey/volumes/VELVolOpz"
    "/survey/volumes/VELRisagomatura"
    "/survey/volumes/VELCalcoloFalde\\."
    "/survey/volumes/VELDividiAreaMultiplo\\."
    "/survey/volumes/VELFiguraGeometrica\\."
    "/survey/volumes/VELInsiemeProgetto\\."
    "/survey/volumes/VELRelazioniVolumi\\."
    "/survey/volumes/PianiQt\\."
    "/survey/contours/"
    "/survey/dtm/(VELCancellaContDiscTri|VELDisegnaTriangoli|VELElaboraTriangoli)\\."
    "/survey/dtm/(VELOttimizzaTriangoli|VELTriangoli)\\."
    "/survey/points/(FiguraModoTesti|ModelloPunti|VELDisegnaPianoQuotato)\\."
    "/survey/points/(VELDisegnaPlanimetriaPunti|VELIndicizzaGeneraAsciiPunti)\\."
    "/survey/points/VELOpzioniAvanzatePunti\\."
    "/survey/jobs/(BrowseDB|ModelloTabella|VELCancellaRilievo|VELFoglio)\\."
    "/survey/jobs/VELControllo(ContDisc|Sezioni|Triangoli)\\."
    "/survey/jobs/VELImpostaDirectory\\."
    "/survey/jobs/(VELSalvaLavoro|VELVerificaLavori)\\."
    "/print/CADPDFFunzioni\\."
    "/cad/create/(CADInterroga|CADTestoPredefinito)\\."
    "/cad/edit/(CADArea|CADLayer|CADScegliColore|CADTipiLinea)\\."
    "/cad/raster/CADImmaginiRaster\\."
    "/cad/raster/CADImmagineCalibraProsp\\."
    "/foundation/CADProgressBar\\."
    "/gnss/NBGrid\\.")
list(JOIN NON_RAGGIUNTI "|" FILTRO_NON_RAGGIUNTI)
