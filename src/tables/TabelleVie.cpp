/*
 * Prints a table window's grid through the installed printer road, locking the window while it
 * draws.
 */
#include "tables/TabelleVie.h"

#include <QApplication>
#include <QWidget>

namespace Tabelle {

void StampaDaFinestra(QWidget* finestra, const IstantaneaGriglia& griglia, const IntestazioneStampa& intestazione,
                      int16_t prova) {
  if (!Vie.Stampa) return;
  bool iniziata = false;
  Vie.Stampa(
      [&](Platform::Surface& s) {
        iniziata = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (finestra) finestra->setEnabled(false);
        StampaGriglia(griglia, s, intestazione, Vie.Pagina);
      },
      prova,
      [&](Platform::Surface& s, double larghezza) {
        return CartaMinima(griglia, s, intestazione, Vie.Pagina, larghezza);
      });
  // When the compose callback never ran, because the print was refused, the cursor and window were
  // never changed, so there is nothing to restore.
  if (!iniziata) return;
  if (finestra) finestra->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

} // namespace Tabelle
