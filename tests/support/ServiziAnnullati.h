#pragma once
// The survey layer's dialogs and windows answered as closed (support/ServiziCADAnnullati.h),
// with the CAD layer's.
#include "support/ServiziCADAnnullati.h"

void AnnullaServiziRilievo();
