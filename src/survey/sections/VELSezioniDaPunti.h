#pragma once
// The section-profile of the points archive: one new section through every point of the job's
// points table, in table order, registered with ORIGINE "AP".
#include <QString>

// Asks "Verrà creata la sezione <name>\ndal punto <first NUM> al punto <last NUM>" and, on
// Yes, makes the profile. An empty (or unreadable) points table is told and makes nothing.
void AvviaSezioneProfiloDaArchivioPunti();

// The profile itself: its name, empty when nothing was made (the user told why).
QString CreaSezioneProfiloDaArchivioPunti();
