#!/usr/bin/env bash
# Compiler launcher: runs each compile through ccache so that a checkout in another folder reuses
# what an earlier build stored.  Usage: ccache_launcher.sh CCACHE SOURCE_DIR COMPILER ARGS...
set -euo pipefail
ccache="$1"
export CCACHE_BASEDIR="$2"
shift 2
export CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# clang's precompiled-header options arrive as "-Xclang -include -Xclang /build/.../cmake_pch.hxx",
# which ccache does not rewrite under its base folder; relative to the build folder (the working
# folder of every compile) the path names the same file and is the same in every checkout.
args=()
previous=""
emits_pch=0
output=""
depfile=""
for arg in "$@"; do
  if [[ "$arg" == "-Xclang" ]]; then
    args+=("$arg")
    continue
  fi
  case "$previous" in
    -include) [[ "$arg" == "$PWD/"* ]] && arg="${arg#"$PWD/"}" ;;
    -o) output="$arg" ;;
    -MF) depfile="$arg" ;;
  esac
  [[ "$arg" == "-emit-pch" ]] && emits_pch=1
  args+=("$arg")
  previous="$arg"
done

if [[ $emits_pch -eq 0 ]]; then
  exec "$ccache" "${args[@]}"
fi

# A precompiled header records the absolute paths it was built from, so it is built here without
# the cache and its bytes differ per checkout. ccache hashes the .sum beside it instead: a digest
# of every header it was built from, named relative to the checkout or the build folder.
"${args[@]}"
if [[ -z "$depfile" ]]; then
  sha256sum < "$output" | cut -d' ' -f1 > "$output.sum"
  exit 0
fi
relative_name() {
  local name="${1#"$PWD/"}"
  printf '%s' "${name#"$CCACHE_BASEDIR/"}"
}
{
  # Depfile: "target: dep dep \" then "dep dep \" lines; a space inside a name is escaped as "\ ".
  sed -e 's/\\ /\x01/g' -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr -s ' \t' '\n\n' |
    while IFS= read -r dep; do
      [[ -z "$dep" ]] && continue
      dep="${dep//$'\x01'/ }"
      printf '%s %s\n' "$(relative_name "$dep")" "$(sha256sum < "$dep" | cut -d' ' -f1)"
    done
} | sha256sum | cut -d' ' -f1 > "$output.sum"
