// The data pages of this folder on the road.
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "entry/PaginaDati.h"

namespace Entry {

// Each page is opened through Apri, which builds a new dialog for every visit. These five engine
// pages are the ones PaginaMotore treats as having all five frame buttons.
void RegistraPagineDati() {
  RegistraPagina(Pagina::Manovellismo, [] { return PaginaDati::Apri<FRMINS_MANOV>(); });
  RegistraPagina(Pagina::Lamelle, [] { return PaginaDati::Apri<FRMINS_LAMELLE>(); });
  RegistraPagina(Pagina::Alimentazione, [] { return PaginaDati::Apri<FRMINS_ALIMENTAZIONE>(); });
  RegistraPagina(Pagina::Combustione, [] { return PaginaDati::Apri<FRMINS_COMBUSTIONE>(); });
  RegistraPagina(Pagina::Scarico, [] { return PaginaDati::Apri<FRMINS_SCARICO>(); });
}

} // namespace Entry
