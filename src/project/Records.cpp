// Compiles the record headers on their own so that every one stays self-contained.
#include "project/ConfigurazioneLuci.h"
#include "project/DatiLuce.h"
#include "project/DatiProva.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
