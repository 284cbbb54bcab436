#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks Vantrel on a generated tree: the junk search against a minimal walk and
# against GNU find and fd, the window's Search and Delete All, the result list's
# memory and scrolling, and the start-up. Prints a table and writes JSON.
#
#   bash bench/run.sh [--quick] [--only deep|cold] [--out FILE.json]
#
# --quick: tiny sizes, one run each; checks that everything works, judges no timing.
# --only deep: only the deep trees (a comb searched against the same folders side by
# side, and rd /s of a deep chain against rm -rf).
# --only cold: only the first search of a cold disk: trees of several shapes searched
# with the page cache emptied before every run (needs root; skipped otherwise), then
# the same trees warm.
# BUILD_DIR (default build-bench) is built in Release when needed. Sizes can be set
# with BENCH_DIRS, BENCH_FILES, BENCH_DELETE_FILES, BENCH_LIST_ENTRIES, BENCH_RUNS,
# BENCH_COMB_DEPTH, BENCH_CHAIN_DEPTH, BENCH_COLD_DIRS, BENCH_COLD_FILES, BENCH_COLD_RUNS,
# BENCH_COLD_ROOT_DIRS, BENCH_COLD_CHAIN_DEPTH, BENCH_COLD_BUSHY_DEPTH, BENCH_COLD_BUSHY_FILES,
# BENCH_COLD_WARM_RUNS; BENCH_COLD_SHAPES picks the cold trees (wide bench chain bushy usr),
# BENCH_COLD_SYSTEM_FOLDER the real folder copied (/usr), BENCH_COLD_TREES a folder on a
# disk that keeps the cold trees between runs; BENCH_COLD_FD_J1=1 adds fd -j1 to the cold runs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

QUICK=0
ONLY=""
OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) QUICK=1 ;;
    --only) ONLY=${2:?--only needs a case}; shift ;;
    --out) OUT=${2:?--out needs a file}; shift ;;
    --out=*) OUT=${1#--out=} ;;
    *) echo "usage: bash bench/run.sh [--quick] [--only deep|cold] [--out FILE.json]" >&2; exit 2 ;;
  esac
  shift
done

BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$ROOT/$BUILD_DIR ;; esac
OUT=${OUT:-$BUILD_DIR/bench-results.json}
case "$OUT" in /*) ;; *) OUT=$ROOT/$OUT ;; esac
BIN=$BUILD_DIR/bin

if [ "$QUICK" = 1 ]; then
  DIRS=${BENCH_DIRS:-200}; FILES=${BENCH_FILES:-4000}; DELETE_FILES=${BENCH_DELETE_FILES:-2000}
  LIST_ENTRIES=${BENCH_LIST_ENTRIES:-20000}; RUNS=${BENCH_RUNS:-1}; WARMUP=0
  COMB_DEPTH=${BENCH_COMB_DEPTH:-300}; CHAIN_DEPTH=${BENCH_CHAIN_DEPTH:-500}
else
  DIRS=${BENCH_DIRS:-10000}; FILES=${BENCH_FILES:-200000}; DELETE_FILES=${BENCH_DELETE_FILES:-100000}
  LIST_ENTRIES=${BENCH_LIST_ENTRIES:-1000000}; RUNS=${BENCH_RUNS:-7}; WARMUP=1
  COMB_DEPTH=${BENCH_COMB_DEPTH:-3000}; CHAIN_DEPTH=${BENCH_CHAIN_DEPTH:-5000}
fi
COLD_DIRS=${BENCH_COLD_DIRS:-50000}; COLD_FILES=${BENCH_COLD_FILES:-1000000}; COLD_RUNS=${BENCH_COLD_RUNS:-5}
COLD_ROOT_DIRS=${BENCH_COLD_ROOT_DIRS:-8321}; COLD_CHAIN_DEPTH=${BENCH_COLD_CHAIN_DEPTH:-2000}
COLD_BUSHY_DEPTH=${BENCH_COLD_BUSHY_DEPTH:-5}; COLD_BUSHY_FILES=${BENCH_COLD_BUSHY_FILES:-555555}
COLD_SYSTEM_FOLDER=${BENCH_COLD_SYSTEM_FOLDER:-/usr}; COLD_WARM_RUNS=${BENCH_COLD_WARM_RUNS:-7}
COLD_SHAPES=${BENCH_COLD_SHAPES:-wide bench chain bushy usr}
case "$ONLY" in ""|deep|cold) ;; *) echo "--only: unknown case $ONLY (known: deep, cold)" >&2; exit 2 ;; esac

say() { printf '== %s\n' "$*" >&2; }

# Release build of what the benchmarks run.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  say "configuring $BUILD_DIR (Release)"
  (cd "$ROOT" && cmake --preset bench -B "$BUILD_DIR" >/dev/null)
fi
say "building"
TARGETS=(vantrel-scan vantrel-batch vantrel-bench-tree vantrel-bench-time vantrel-bench-deep-remove vantrel-bench-floor)
[ -z "$ONLY" ] && TARGETS+=(vantrel-bench-search vantrel-bench-delete vantrel-bench-memory vantrel-bench-startup)
cmake --build "$BUILD_DIR" -j 2 --target "${TARGETS[@]}" >/dev/null

# fd is a competitor when present; a full or cold run tries to install it.
FD=$(command -v fdfind || command -v fd || true)
if [ -z "$FD" ] && [ "$QUICK" = 0 ] && [ "$ONLY" != deep ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo -n"
  say "installing fd-find"
  { $SUDO apt-get install -y -q fd-find || { $SUDO apt-get update -q && $SUDO apt-get install -y -q fd-find; }; } \
    >/dev/null 2>&1 || say "fd-find could not be installed; fd is left out"
  FD=$(command -v fdfind || command -v fd || true)
fi

WORK=$(mktemp -d /tmp/vantrel-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
TREE=$WORK/tree
RESULTS=$WORK/results.tsv
: >"$RESULTS"
FAILED=0

# Runs a benchmark program; its result lines are kept, its chatter goes to a log.
measure() {
  local name=$1; shift
  say "$name"
  if ! "$@" 2>"$WORK/$name.log" | tee -a "$RESULTS" | grep -v '^info' >&2; then
    echo "$name failed:" >&2; tail -20 "$WORK/$name.log" >&2; exit 1
  fi
}
check() {
  local name=$1 ok=$2 detail=$3
  printf 'check\t%s\t%s\t%s\n' "$name" "$([ "$ok" = 1 ] && echo ok || echo FAIL)" "$detail" >>"$RESULTS"
  [ "$ok" = 1 ] || FAILED=1
}
info() { awk -F'\t' -v k="$1" '$1 == "info" && $2 == k { v = $3 } END { print v }' "$RESULTS"; }
timed() { local name=$1; shift; measure "$name" "$BIN/vantrel-bench-time" "$name" --runs "$RUNS" --warmup "$WARMUP" "$@"; }

# Deep trees: a comb searched against the same folders side by side, and rd /s of a
# deep chain by the batch runner against rm -rf; both should cost in proportion to
# the folders, whatever the depth.
deep_trees() {
  say "generating a comb $COMB_DEPTH levels deep and the same folders side by side"
  "$BIN/vantrel-bench-tree" "$WORK/comb" --shape comb --depth "$COMB_DEPTH" >>"$RESULTS"
  "$BIN/vantrel-bench-tree" "$WORK/fan" --shape fan --depth "$COMB_DEPTH" >>"$RESULTS"
  local comb fan
  comb=$("$BIN/vantrel-scan" "$WORK/comb" | sort -u | wc -l)
  fan=$("$BIN/vantrel-scan" "$WORK/fan" | sort -u | wc -l)
  check comb_scan_finds_every_leaf "$([ "$comb" = "$COMB_DEPTH" ] && echo 1)" "comb $comb of $COMB_DEPTH"
  check fan_scan_finds_every_leaf "$([ "$fan" = "$COMB_DEPTH" ] && echo 1)" "fan $fan of $COMB_DEPTH"
  timed deep_comb_scan -- "$BIN/vantrel-scan" "$WORK/comb"
  timed wide_fan_scan -- "$BIN/vantrel-scan" "$WORK/fan"
  # Each run removes a chain made afresh: there is nothing to warm up.
  measure deep_remove "$BIN/vantrel-bench-deep-remove" "$WORK" --depth "$CHAIN_DEPTH" --batch "$BIN/vantrel-batch" \
    --runs "$RUNS" --warmup 0
}

# The same search for find and fd as vantrel-scan's: the default masks and the rows
# ticked at start, without regard to case, hidden directories not entered, one file
# system. Sets FIND_CMD, FD_CMD (fd -j1) and FD8_CMD (fd -j8, the cold reference) for
# the tree $1; the fd commands stay empty without fd.
search_commands() {
  local tree=$1 p r
  local patterns=('*.tmp' '*.~*' '*.??$' '*.*~' 'chklist.*' '*.chk' '*.fts' '*.ftd' '*.gid' '*.old' '*.prv' '*.err'
    'errorlog.txt' '*.tmp' '~*.*' '*._mp' '*.dmp' '*.mch' '*.$*' '*.$$$' '*.@@@' '*.---' 'mscreate.dir'
    '0???????.nch' 'imagedb.aid' 'Thumbs.db' '*.pec2bac')
  local find_tests=() regex=""
  for p in "${patterns[@]}"; do
    [ ${#find_tests[@]} -gt 0 ] && find_tests+=(-o)
    find_tests+=(-iname "$p")
    r=$(printf '%s' "$p" | sed -e 's/[].[$^+(){}|\\]/\\&/g' -e 's/\*/.*/g' -e 's/?/./g')
    regex="${regex:+$regex|}$r"
  done
  FIND_CMD=(find "$tree" -xdev '(' -type d -name '.*' -prune ')' -o '(' '!' -type d '(' "${find_tests[@]}" ')' -print ')')
  FD_CMD=()
  FD8_CMD=()
  if [ -n "$FD" ]; then
    local fd_search=(--hidden --no-ignore --one-file-system --ignore-case --color never
      -t f -t l -t s -t p --exclude '.*/' "^($regex)\$" "$tree")
    FD_CMD=("$FD" -j1 "${fd_search[@]}")
    FD8_CMD=("$FD" -j8 "${fd_search[@]}")
  fi
}

# The first search of a cold disk on trees of several shapes, the page cache emptied
# before every run, the programs taking turns in each round: the floor walk,
# vantrel-scan as it starts its readers by default, with them off and with them started
# at once, and fd with eight threads (the reference: it keeps several directory reads
# in flight). Then the same trees warm: vantrel-scan against the floor walk.
cold_tree() {
  if [ "$(id -u)" -ne 0 ] || [ ! -w /proc/sys/vm/drop_caches ]; then
    say "cold: emptying the page cache needs root; skipped"
    return
  fi
  local trees=${BENCH_COLD_TREES:-$WORK/cold}
  mkdir -p "$trees"
  if [ "$(stat -f -c %T "$trees")" = tmpfs ]; then
    say "cold: $trees is on tmpfs, which has no disk to read from (set TMPDIR or BENCH_COLD_TREES to a disk); skipped"
    return
  fi
  cold_trees_made "$trees"
  local shape
  for shape in $COLD_SHAPES; do
    cold_shape "$shape" "$trees/$shape"
  done
}

# Makes each tree of the matrix that $1 does not hold yet (BENCH_COLD_TREES keeps them
# between runs) and records what it holds.
cold_trees_made() {
  local trees=$1 shape
  for shape in $COLD_SHAPES; do
    if [ ! -f "$trees/$shape.info" ]; then
      rm -rf "${trees:?}/$shape"
      say "cold: making the tree $shape in $trees"
      case "$shape" in
        bench) "$BIN/vantrel-bench-tree" "$trees/$shape" --dirs "$COLD_DIRS" --files "$COLD_FILES" ;;
        wide) "$BIN/vantrel-bench-tree" "$trees/$shape" --shape wide --dirs "$COLD_DIRS" --files "$COLD_FILES" \
          --root-dirs "$COLD_ROOT_DIRS" --depth 6 ;;
        chain) "$BIN/vantrel-bench-tree" "$trees/$shape" --shape comb --depth "$COLD_CHAIN_DEPTH" ;;
        bushy) "$BIN/vantrel-bench-tree" "$trees/$shape" --shape bushy --fanout 10 --depth "$COLD_BUSHY_DEPTH" \
          --files "$COLD_BUSHY_FILES" ;;
        # A real system folder, its names, folders and links; the files' contents are
        # left out, as no search reads them.
        usr) cp -a --attributes-only --one-file-system "$COLD_SYSTEM_FOLDER" "$trees/$shape" 2>/dev/null || true
          printf 'info\ttree_dirs\t%s\n' "$(find "$trees/$shape" -type d | wc -l)" ;;
      esac >"$trees/$shape.info.new"
      mv "$trees/$shape.info.new" "$trees/$shape.info"
    fi
    sed -E "s/^info\t(tree|comb)_/info\tcold_${shape}_tree_/" "$trees/$shape.info" >>"$RESULTS"
  done
}

# The figures' prefix for a shape: the benchmark's own tree keeps the names it had.
cold_prefix() { [ "$1" = bench ] && echo cold || echo "cold_$1"; }

# One shape of the matrix: what each search lists, checked once, then the cold runs
# and the warm ones.
cold_shape() {
  local shape=$1 tree=$2 prefix
  prefix=$(cold_prefix "$shape")
  search_commands "$tree"
  say "cold $shape: checking what each search lists"
  local mode
  for mode in default off eager; do
    VANTREL_READ_AHEAD=$mode "$BIN/vantrel-scan" "$tree" >"$WORK/scan.$mode"
  done
  check "${prefix}_readers_keep_the_output" \
    "$(cmp -s "$WORK/scan.default" "$WORK/scan.off" && cmp -s "$WORK/scan.eager" "$WORK/scan.off" && echo 1)" \
    "$(wc -l <"$WORK/scan.off") rows, the same in the same order by default, off and eager"
  sort -u "$WORK/scan.off" >"$WORK/scan.sorted"
  if [ "$shape" = bench ]; then
    local floor_count
    floor_count=$("$BIN/vantrel-bench-floor" "$tree")
    check cold_floor_sees_every_visible_file \
      "$([ "$floor_count" = "$(info cold_bench_tree_visible_files)" ] && echo 1)" \
      "floor $floor_count, tree $(info cold_bench_tree_visible_files)"
    check cold_scan_finds_every_junk_file \
      "$([ "$(wc -l <"$WORK/scan.sorted")" = "$(info cold_bench_tree_visible_junk_files)" ] && echo 1)" \
      "$(wc -l <"$WORK/scan.sorted") distinct, tree $(info cold_bench_tree_visible_junk_files)"
  fi
  local others=()
  if [ -n "$FD" ]; then
    "${FD8_CMD[@]}" | sort >"$WORK/fd.sorted"
    check "${prefix}_fd_j8_lists_what_scan_lists" "$(cmp -s "$WORK/scan.sorted" "$WORK/fd.sorted" && echo 1)" \
      "fd $(wc -l <"$WORK/fd.sorted"), scan $(wc -l <"$WORK/scan.sorted")"
    others+=(--and "${prefix}_fd_j8" -- "${FD8_CMD[@]}")
    [ "${BENCH_COLD_FD_J1:-0}" = 1 ] && others+=(--and "${prefix}_fd_j1" -- "${FD_CMD[@]}")
  fi
  [ "$shape" = bench ] && others+=(--and cold_vantrel_scan_sizes -- "$BIN/vantrel-scan" --size "$tree")
  rm -f "$WORK"/scan.* "$WORK"/fd.sorted
  measure "$prefix" "$BIN/vantrel-bench-time" "${prefix}_floor" --runs "$COLD_RUNS" --warmup 0 --drop-caches yes \
    -- "$BIN/vantrel-bench-floor" "$tree" \
    --and "${prefix}_vantrel_scan" -- "$BIN/vantrel-scan" "$tree" \
    --and "${prefix}_vantrel_scan_off" -- env VANTREL_READ_AHEAD=off "$BIN/vantrel-scan" "$tree" \
    --and "${prefix}_vantrel_scan_eager" -- env VANTREL_READ_AHEAD=eager "$BIN/vantrel-scan" "$tree" \
    "${others[@]}"
  measure "warm_$shape" "$BIN/vantrel-bench-time" "warm_${shape}_floor" --runs "$COLD_WARM_RUNS" --warmup 1 \
    -- "$BIN/vantrel-bench-floor" "$tree" --and "warm_${shape}_vantrel_scan" -- "$BIN/vantrel-scan" "$tree"
}

if [ -z "$ONLY" ]; then
  say "generating $DIRS directories, $FILES files in $TREE"
  "$BIN/vantrel-bench-tree" "$TREE" --dirs "$DIRS" --files "$FILES" >>"$RESULTS"
  search_commands "$TREE"

  # What each one finds, checked once, untimed; this also warms the cache.
  say "checking what each search finds"
  FLOOR_COUNT=$("$BIN/vantrel-bench-floor" "$TREE")
  check floor_sees_every_visible_file "$([ "$FLOOR_COUNT" = "$(info tree_visible_files)" ] && echo 1)" \
    "floor $FLOOR_COUNT, tree $(info tree_visible_files)"
  "$BIN/vantrel-scan" "$TREE" >"$WORK/scan.out"
  SCAN_ROWS=$(wc -l <"$WORK/scan.out")
  sort -u "$WORK/scan.out" >"$WORK/scan.sorted"
  "${FIND_CMD[@]}" | sort >"$WORK/find.sorted"
  check scan_finds_every_junk_file "$([ "$(wc -l <"$WORK/scan.sorted")" = "$(info tree_visible_junk_files)" ] && echo 1)" \
    "$(wc -l <"$WORK/scan.sorted") distinct of $SCAN_ROWS rows, tree $(info tree_visible_junk_files)"
  check find_lists_what_scan_lists "$(cmp -s "$WORK/scan.sorted" "$WORK/find.sorted" && echo 1)" \
    "find $(wc -l <"$WORK/find.sorted")"
  if [ -n "$FD" ]; then
    "${FD_CMD[@]}" | sort >"$WORK/fd.sorted"
    check fd_lists_what_scan_lists "$(cmp -s "$WORK/scan.sorted" "$WORK/fd.sorted" && echo 1)" "fd $(wc -l <"$WORK/fd.sorted")"
  fi
  rm -f "$WORK"/*.sorted "$WORK/scan.out"

  # In turns, so that the ratios come from one stretch of time.
  FD_TURN=()
  [ -n "$FD" ] && FD_TURN=(--and fd_j1 -- "${FD_CMD[@]}")
  timed floor -- "$BIN/vantrel-bench-floor" "$TREE" --and vantrel_scan -- "$BIN/vantrel-scan" "$TREE" \
    --and gnu_find -- "${FIND_CMD[@]}" "${FD_TURN[@]}"

  # Both searches interleaved with the floor walk run by run; then Stop 50 ms into a
  # search (the quick tree is searched sooner than that).
  measure window_search "$BIN/vantrel-bench-search" "$TREE" --runs "$RUNS" --warmup "$WARMUP" --expect "$SCAN_ROWS" \
    --sizes both --stop-after "$([ "$QUICK" = 1 ] && echo 0 || echo 50)"
  check window_lists_what_scan_lists "$([ "$(info window_search_rows)" = "$SCAN_ROWS" ] && echo 1)" \
    "window $(info window_search_rows), scan $SCAN_ROWS"
  measure delete_all "$BIN/vantrel-bench-delete" "$WORK" --files "$DELETE_FILES" --runs "$RUNS" --warmup "$WARMUP"
  measure list_memory "$BIN/vantrel-bench-memory" --entries "$LIST_ENTRIES" --runs "$RUNS" --prefix "$TREE"
  timed startup --self-report yes -- "$BIN/vantrel-bench-startup"
fi
if [ "$ONLY" = cold ]; then
  cold_tree
else
  deep_trees
fi

META=$(printf '"date": "%s",\n  "commit": "%s",\n  "cpus": %s,\n  "sizes": {"dirs": %s, "files": %s, "delete_files": %s, "list_entries": %s, "runs": %s, "warmup": %s, "comb_depth": %s, "chain_depth": %s, "cold_dirs": %s, "cold_files": %s, "cold_runs": %s}' \
  "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)" \
  "$(nproc)" "$DIRS" "$FILES" "$DELETE_FILES" "$LIST_ENTRIES" "$RUNS" "$WARMUP" "$COMB_DEPTH" "$CHAIN_DEPTH" \
  "$COLD_DIRS" "$COLD_FILES" "$COLD_RUNS")
mkdir -p "$(dirname "$OUT")"
awk -v quick="$QUICK" -v json="$OUT" -v meta="$META" -f "$ROOT/bench/report.awk" "$RESULTS"
echo "results written to $OUT"
exit "$FAILED"
