#pragma once
// The program's own handling of process signals, set up once at the start of main().

namespace Platform {

// Two signals whose default action ends the process at once, every unsaved test lost, for
// a write the program reports as any failed write:
// - SIGXFSZ, a write past the user's file-size limit (ulimit -f): ignored, the write
//   fails with EFBIG;
// - SIGPIPE, a write into a pipe whose reader has closed it (a save onto a pipe whose
//   reader left early): ignored, the write fails with EPIPE.
// Each writer reports the failure with its path and its cause. Qt starts other programs
// with SIGPIPE at its default again.
void InstallSignalHandling();

} // namespace Platform
