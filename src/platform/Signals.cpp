/*
 * Ignores SIGXFSZ and SIGPIPE, so such writes fail with an error instead.
 */
#include "platform/Signals.h"

#include <csignal>

namespace Platform {

void InstallSignalHandling() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

} // namespace Platform
