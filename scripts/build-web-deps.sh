#!/usr/bin/env bash
# Builds the C libraries the browser build links, from Debian's own source packages, with Debian's
# emscripten. Nothing comes from the toolchain's downloading "ports": its cache is frozen, so a port
# asked for by mistake fails the build instead of fetching code.
#
#   scripts/build-web-deps.sh            build (or reuse) the libraries; prints the prefix
#   scripts/build-web-deps.sh --prefix   only print where the prefix is (built or not)
#
# The prefix is ~/.cache/tarnhollow/web-deps/<digest of this script>/ (XDG_CACHE_HOME is honoured),
# so a change to this script builds a fresh set and an unchanged one is reused by every clone.
# The sources come through a private apt configuration (a deb-src list for the archive the machine
# already uses); the system's apt configuration is never touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
digest=$(sha256sum "$here/build-web-deps.sh" | cut -c1-16)
root=${XDG_CACHE_HOME:-$HOME/.cache}/tarnhollow/web-deps
prefix=$root/$digest
if [ "${1:-}" = "--prefix" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

# Debian's emscripten runs its tools with node; a node that is not Debian's needs Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_FROZEN_CACHE=1
command -v emcc >/dev/null || { echo "emcc is missing: apt-get install emscripten" >&2; exit 1; }
emcc --version >/dev/null

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
work=$root/work-$digest
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/src" \
         "$prefix/include" "$prefix/lib/pkgconfig"

# The same archive as the machine's own list, as source entries, in a configuration of our own.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  if [[ $f == *.sources ]]; then
    awk '/^URIs:/{u=$2} /^Suites:/{for(i=2;i<=NF;i++) print u, $i} /^$/{u=""}' "$f"
  else
    awk '$1=="deb"{ if ($2 ~ /^\[/) { while ($2 !~ /\]$/) { $2=""; $0=$0 } $2=""; $0=$0 } print $2, $3 }' "$f"
  fi
done | grep -E 'debian(-security)?/?$|debian(-security)? ' | sort -u > "$work/apt/suites" || true
if [ ! -s "$work/apt/suites" ]; then
  printf '%s\n' "http://deb.debian.org/debian bookworm" "http://deb.debian.org/debian bookworm-updates" \
                "http://deb.debian.org/debian-security bookworm-security" > "$work/apt/suites"
fi
while read -r uri suite; do
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main"
done < "$work/apt/suites" > "$work/apt/sources.list"
base_suite=$(awk '$2 !~ /-/ {print $2; exit}' "$work/apt/suites")
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
echo "web deps: fetching Debian sources into $work/src"
apt-get "${apt_opts[@]}" -qq update
cd "$work/src"
for p in libsdl2 libsdl2-ttf freetype harfbuzz sqlite3 libpng1.6 zlib fribidi pugixml libjpeg-turbo \
         libogg libvorbis libsamplerate; do
  # A mirror may lack an update's files: fall back to the release's own version.
  apt-get "${apt_opts[@]}" -qq source "$p" >/dev/null 2>&1 ||
    apt-get "${apt_opts[@]}" -qq source "$p/$base_suite" >/dev/null
done
src() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

export CFLAGS="-O2" CXXFLAGS="-O2"
cmake_lib() {  # cmake_lib SOURCE_DIR [cmake args...]
  local s=$1; shift
  emcmake cmake -S "$s" -B "$s/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$s/build-web" -j "$jobs" >/dev/null
  cmake --install "$s/build-web" >/dev/null
}
archive() {  # archive NAME OBJECTS...
  local name=$1; shift
  emar rcs "$prefix/lib/lib$name.a" "$@"
}
pc() {  # pc NAME VERSION CFLAGS LIBS
  cat > "$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 for the browser build
Version: $2
Cflags: $3
Libs: $4
EOF
}

echo "web deps: zlib"
s=$(src zlib)
(cd "$s" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
   emcc $CFLAGS -DHAVE_UNISTD_H -c $f.c -o $f.o; done && archive z ./*.o)
cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
pc zlib 1.2.13 "-I\${prefix}/include" "-L\${prefix}/lib -lz"

echo "web deps: libpng"
s=$(src libpng1.6)
(cd "$s" && cp scripts/pnglibconf.h.prebuilt pnglibconf.h &&
 for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
   emcc $CFLAGS -DPNG_ARM_NEON_OPT=0 -I"$prefix/include" -c $f.c -o $f.o; done && archive png ./*.o)
cp "$s/png.h" "$s/pngconf.h" "$s/pnglibconf.h" "$prefix/include/"
pc libpng 1.6.39 "-I\${prefix}/include" "-L\${prefix}/lib -lpng -lz"

echo "web deps: libjpeg-turbo"
# CMake's type-size probe cannot read a wasm object; the sizes are the target's own.
cmake_lib "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
  -DWITH_JAVA=OFF -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE \
  -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"
pc libturbojpeg 2.1.5 "-I\${prefix}/include" "-L\${prefix}/lib -lturbojpeg"

echo "web deps: sqlite"
# The single-file form of the library is generated by the source tree's own tools, run natively.
# One page owns its file: exclusive locking keeps the write-ahead log's index in the heap, as the
# browser's file layer has no shared memory between processes to give it.
s=$(src sqlite3)
mkdir -p "$s/gen" && (cd "$s/gen" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null &&
  emcc $CFLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -c sqlite3.c -o sqlite3.o &&
  archive sqlite3 sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/")
pc sqlite3 3.40.1 "-I\${prefix}/include" "-L\${prefix}/lib -lsqlite3"

echo "web deps: fribidi"
# Its configure does not know the wasm target; the configured headers are the same for any
# 32-bit-int target, so it is configured natively and only the library is built for the browser.
s=$(src fribidi)
(cd "$s" && ./configure --disable-shared --disable-docs >/dev/null && make -C lib fribidi-config.h >/dev/null &&
 for f in lib/*.c; do emcc $CFLAGS -DHAVE_CONFIG_H -I. -Ilib -c "$f" -o "${f%.c}.o"; done && archive fribidi lib/*.o)
mkdir -p "$prefix/include/fribidi"
cp "$s"/lib/fribidi*.h "$prefix/include/fribidi/"
pc fribidi 1.0.8 "-I\${prefix}/include/fribidi" "-L\${prefix}/lib -lfribidi"

echo "web deps: pugixml"
cmake_lib "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include

echo "web deps: freetype"
# Its gzip module takes the zlib built above (left alone it would carry a copy of its own).
cmake_lib "$(src freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include

echo "web deps: harfbuzz"
s=$(src harfbuzz)
(cd "$s/src" && em++ $CXXFLAGS -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
   -I"$prefix/include/freetype2" -c harfbuzz.cc -o harfbuzz.o && archive harfbuzz harfbuzz.o)
mkdir -p "$prefix/include/harfbuzz"
cp "$s"/src/hb.h "$s"/src/hb-*.h "$prefix/include/harfbuzz/"
pc harfbuzz 6.0.0 "-I\${prefix}/include/harfbuzz" "-L\${prefix}/lib -lharfbuzz -lfreetype"

echo "web deps: SDL2"
cmake_lib "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include

echo "web deps: SDL2_ttf"
s=$(src libsdl2-ttf)
(cd "$s" && emcc $CFLAGS -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
   -I"$prefix/include/harfbuzz" -c SDL_ttf.c -o SDL_ttf.o && archive SDL2_ttf SDL_ttf.o)
cp "$s/SDL_ttf.h" "$prefix/include/SDL2/"
pc SDL2_ttf 2.20.1 "-I\${prefix}/include/SDL2" "-L\${prefix}/lib -lSDL2_ttf -lharfbuzz -lfreetype -lSDL2"

echo "web deps: libogg and libvorbis"
# The game's clips are Ogg Vorbis; the browser build decodes them with the reference decoder
# (libvorbisfile), at once when a clip is loaded, as the window does with its sound-file library.
s=$(src libogg)
mkdir -p "$prefix/include/ogg"
cp "$s"/include/ogg/ogg.h "$s"/include/ogg/os_types.h "$prefix/include/ogg/"
printf '%s\n' '#ifndef __CONFIG_TYPES_H__' '#define __CONFIG_TYPES_H__' '#include <stdint.h>' \
  'typedef int16_t ogg_int16_t;' 'typedef uint16_t ogg_uint16_t;' 'typedef int32_t ogg_int32_t;' \
  'typedef uint32_t ogg_uint32_t;' 'typedef int64_t ogg_int64_t;' 'typedef uint64_t ogg_uint64_t;' '#endif' \
  > "$prefix/include/ogg/config_types.h"
(cd "$s" && for f in bitwise framing; do emcc $CFLAGS -I"$prefix/include" -c src/$f.c -o $f.o; done &&
 archive ogg bitwise.o framing.o)
pc ogg 1.3.5 "-I\${prefix}/include" "-L\${prefix}/lib -logg"
s=$(src libvorbis)
(cd "$s/lib" && for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 \
   res0 mapping0 registry codebook sharedbook lookup bitrate vorbisfile; do
   emcc $CFLAGS -I../include -I. -I"$prefix/include" -c $f.c -o $f.o; done && archive vorbis ./*.o)
mkdir -p "$prefix/include/vorbis"
cp "$s"/include/vorbis/*.h "$prefix/include/vorbis/"
pc vorbisfile 1.3.7 "-I\${prefix}/include" "-L\${prefix}/lib -lvorbis -logg"

echo "web deps: libsamplerate"
s=$(src libsamplerate)
(cd "$s" && printf '%s\n' '#define ENABLE_SINC_BEST_CONVERTER 1' '#define ENABLE_SINC_MEDIUM_CONVERTER 1' \
   '#define ENABLE_SINC_FAST_CONVERTER 1' '#define HAVE_STDBOOL_H 1' '#define CPU_CLIPS_POSITIVE 0' \
   '#define CPU_CLIPS_NEGATIVE 0' '#define PACKAGE "libsamplerate"' '#define VERSION "0.2.2"' > src/config.h &&
 for f in samplerate src_linear src_sinc src_zoh; do
   emcc $CFLAGS -DHAVE_CONFIG_H -Isrc -Iinclude -c src/$f.c -o src/$f.o; done && archive samplerate src/*.o)
cp "$s"/include/samplerate.h "$prefix/include/"
pc samplerate 0.2.2 "-I\${prefix}/include" "-L\${prefix}/lib -lsamplerate"

echo "web deps: header-only libraries from Debian's headers"
# The exact headers the native build compiles against, so both builds see one version.
for d in glm toml++ fmt CLI; do
  [ -d "/usr/include/$d" ] || { echo "/usr/include/$d is missing: run scripts/setup.sh" >&2; exit 1; }
  cp -r "/usr/include/$d" "$prefix/include/"
done
# The core profile's declarations the drawing code is written against (WebGL 2 has those it uses).
mkdir -p "$prefix/include/GL"
cp /usr/include/GL/glcorearb.h "$prefix/include/GL/"
pc glm 0.9.9 "-I\${prefix}/include" ""
pc tomlplusplus 3.3.0 "-I\${prefix}/include" ""
pc fmt 9.1.0 "-I\${prefix}/include -DFMT_HEADER_ONLY=1" ""

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
