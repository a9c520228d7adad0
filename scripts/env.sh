# Shared settings of the build scripts (sourced).
export CCACHE_SLOPPINESS=time_macros
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
VARNEL_BUILD_DIR="${VARNEL_BUILD_DIR:-build}"
VARNEL_JOBS="${VARNEL_JOBS:-$(nproc)}"

varnel_build() {
  cmake -S . -B "$VARNEL_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$VARNEL_BUILD_DIR" -j "$VARNEL_JOBS"
}
