#!/usr/bin/env bash
# Unpacks the C and C++ sources the browser build compiles (Bullet, Recast/Detour, Dear ImGui, SDL2,
# SQLite) from Debian's source packages of exactly the versions whose -dev packages are installed,
# so the web build and the native one stand on the same code. apt works from a private sources
# list, lists and cache under OUT: the system's apt configuration is never touched.
# Usage: web_sources.sh OUT   (leaves OUT/src/<source package>/, one folder each)
set -euo pipefail
out="$(realpath -m "$1")"
# Each -dev package the native build links, by the source package that builds it.
dev_packages=(libbullet-dev librecast-dev libimgui-dev libsdl2-dev libsqlite3-dev)

apt_dir="$out/apt"
src_dir="$out/src"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
  "$src_dir"

wanted=()
for dev in "${dev_packages[@]}"; do
  line="$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev")"
  wanted+=("${line% *}=${line#* }")
done

# Already unpacked at these versions: nothing to do (the stamp names them).
stamp="$src_dir/.versions"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${wanted[*]}" ]; then
  exit 0
fi

# The machine's own Debian mirrors, as source entries: the same archive the binaries came from.
sources="$apt_dir/sources.list.d/debian-src.sources"
: >"$sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$sources"
  echo >>"$sources"
done
list="$apt_dir/sources.list"
: >"$list"
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$list"
fi

apt_opts=(
  -o "Dir::Etc::SourceList=$list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
)
# apt drops root to its sandbox user for downloads, which cannot write into a root-owned tree.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o APT::Sandbox::User=root); fi

apt-get "${apt_opts[@]}" update -qq
work="$(mktemp -d "$out/unpack.XXXXXX")"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get "${apt_opts[@]}" source -qq "${wanted[@]}" >/dev/null)

# One stable folder per source package, whatever its upstream version is called.
for w in "${wanted[@]}"; do
  name="${w%%=*}"
  tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)"
  if [ -z "$tree" ]; then
    echo "web_sources.sh: the source of $w did not unpack" >&2
    exit 1
  fi
  rm -rf "${src_dir:?}/$name"
  mv "$tree" "$src_dir/$name"
done

# SQLite's tree builds its one-file amalgamation with tclsh; the web build compiles only that.
(cd "$src_dir/sqlite3" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)

echo "${wanted[*]}" >"$stamp"
