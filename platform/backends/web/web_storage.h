#pragma once
// The saved state's folder in the browser. Before the program starts, the page mounts the
// browser's persistent storage (IndexedDB, through the file system layer) at `folder` and loads
// what an earlier visit left there; the store then opens its file in it as on the desktop.
//
// The file layer keeps the files in memory; after every frame in which one of them changed, the
// page writes the folder back to IndexedDB (one write at a time; a change during a write is
// written right after). A change is durable once that write has been confirmed, a few
// milliseconds after the frame that made it.
//
// Where the browser refuses storage (private windows, storage switched off), the page says so
// and the game plays on with its saved state in memory for this visit only.
namespace th {

class WebStorage {
  public:
    static constexpr const char* folder = "/saved";
    /// The page mounted and loaded the browser's storage at `folder`.
    static bool persistent();
    /// Asks the page to write the folder through when a file in it changed since the last ask.
    static void write_through_if_changed();
};

} // namespace th
