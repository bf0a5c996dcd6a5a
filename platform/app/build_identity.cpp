#include "platform/app/build_identity.h"

#include <elf.h>
#include <link.h>

#include <cstring>

#ifndef TARNHOLLOW_VERSION
#define TARNHOLLOW_VERSION "0.0.0"
#endif

namespace th {

namespace {

/// Reads the GNU build-id note from the program's own loaded headers (the first object
/// dl_iterate_phdr reports is the program itself).
[[maybe_unused]] int find_build_id(dl_phdr_info* info, size_t, void* out) {
    auto& hex = *static_cast<std::string*>(out);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* name = at + sizeof note;
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            const char* next = desc + ((note.n_descsz + 3) & ~3u);
            if (next > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                static const char digits[] = "0123456789abcdef";
                for (ElfW(Word) k = 0; k < note.n_descsz; ++k) {
                    const auto byte = static_cast<unsigned char>(desc[k]);
                    hex += digits[byte >> 4];
                    hex += digits[byte & 15];
                }
                return 1;
            }
            at = next;
        }
    }
    return 1;
}

} // namespace

const std::string& BuildIdentity::version() {
    static const std::string v = TARNHOLLOW_VERSION;
    return v;
}

const std::string& BuildIdentity::build_id() {
    static const std::string id = [] {
        std::string hex;
#ifndef __EMSCRIPTEN__
        // A WebAssembly module has no loaded ELF headers: the browser build has no build id.
        dl_iterate_phdr(find_build_id, &hex);
#endif
        return hex;
    }();
    return id;
}

} // namespace th
