#pragma once
// Cancellation of the interactive command in progress.

// Ends the command in progress and leaves the engine idle; tells the user unless the
// command is only suspended for a view change.
void AnnullaComando();
