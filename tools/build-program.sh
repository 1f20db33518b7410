# Sourced by the scripts that start a program: installs what is missing
# and builds the program's target ($1) as the programs are built for use.
bash tools/setup.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALON_OPTIMIZE=-O2 -DTRALON_DEBUG_INFO=-g1 >/dev/null
cmake --build build -j "$(nproc)" --target "$1"
