#pragma once
// The web build's data folder lives in the browser's IndexedDB (Emscripten's IDBFS), mounted at
// kWebDataDir. Files are written to memory first; a sync copies the folder to IndexedDB.

namespace platform {

/// Where the data folder is mounted in the page's file system.
inline constexpr const char* kWebDataDir = "/data";

/// Copies the data folder to IndexedDB soon. Calls while a copy runs are folded into one more
/// copy after it, so the last write always reaches the browser's storage.
void RequestDataSync();

}  // namespace platform
