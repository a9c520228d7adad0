# Shared settings of the build scripts (sourced).
export CCACHE_SLOPPINESS=time_macros
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
# The build folder is left out of the cache key: a fresh clone or another work tree reuses what
# an earlier build compiled (its debug information may then name the other folder).
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
VARNEL_BUILD_DIR="${VARNEL_BUILD_DIR:-build}"
VARNEL_JOBS="${VARNEL_JOBS:-$(nproc)}"

# CI sets VARNEL_WARNINGS_AS_ERRORS=1: a warning in the project's own code fails the build.
VARNEL_WERROR=OFF
if [ "${VARNEL_WARNINGS_AS_ERRORS:-0}" = 1 ]; then VARNEL_WERROR=ON; fi

varnel_build() {
  cmake -S . -B "$VARNEL_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNEL_WARNINGS_AS_ERRORS="$VARNEL_WERROR" "$@"
  cmake --build "$VARNEL_BUILD_DIR" -j "$VARNEL_JOBS"
}
