#pragma once
// The program's own handling of process signals, set up once at the start of main().

namespace Platform {

// A write past the user's file-size limit (ulimit -f) raises SIGXFSZ, whose default
// action ends the process at once: every unsaved test would be lost. Ignored, the write
// fails with EFBIG instead, and each writer reports the failure with its path.
void InstallSignalHandling();

} // namespace Platform
