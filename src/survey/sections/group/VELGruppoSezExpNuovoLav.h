#pragma once
// The export of the current job's section group into a new job: every section of the
// register becomes a section of the new job, every section point a point of its points
// archive (unless one is already at the same plan position) with the section's elevations
// and a chosen note.
#include <QString>

// What the note column of each exported elevation holds.
enum NotaEsportazione {
    NotaSezione = 0,     // the point's NOTA
    NotaNomeSezione = 1, // the source section's name without extension
    NotaCodln = 2,       // the point's CODLN
    NotaNomePunto = 3,   // the point's PUNTOBC
    NotaNessuna = 4,     // nothing
};

// Exports the current job's group into the job whose points table is `filePunti` (a job made
// for the purpose: its register and its sections are those beside that table, in the jobs
// folder or in the scratch folder of a job still to be committed). The new sections are named as
// the job's free section names give them (<newjob>_001 ...) and registered with the source rows'
// distances, areas, volumes and origin; a source section that does not open is told and gets
// neither section nor row. A point goes into the archive under the next "X<n>" name the archive
// lacks, with QuotaSconosciuta in every model the section lacks a value for and its note
// beside each known value; a point at the plan position of an archive point (exactly, as
// stored) adds none, and the section's PUNTOBC names that point.
// 0 done; 2 the current register did not open; 3 the new job's register or points table, or
// a new section, did not open; 4 a model column could not be added. Every failure is told.
int EsportaGruppoSezNuovoLavoro(const QString& filePunti, NotaEsportazione nota);

// The export into the new job `percorso` (a points table of the jobs folder whose name is
// free), made in the scratch folder and put in place with its register, its sections and its
// record in the jobs archive in one commit (LavoriNuovi), its models named as a job names its
// new models. 3 when the job could not be made or its commit failed (the user told; when the
// commit was decided the job is finished at the next opening of the current job), else the
// export's result, and then nothing of the new job is left.
int CreaLavoroDaGruppoSez(QString percorso, NotaEsportazione nota);
