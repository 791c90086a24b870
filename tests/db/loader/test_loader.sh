#!/usr/bin/env bash
# The database loader against the private cluster: two builds of one name at once both end
# well, and a build killed at each step of its swap leaves the previous or the new database under
# the name, which the next build keeps or puts back. The loader runs from a copy of the scripts
# beside a one-file db/ (each build writes its own generation number), talking to the same
# cluster; a wrapper in front of psql kills the build at the chosen statement.
set -euo pipefail

SRC=${1:?source folder}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/loader-test.XXXXXX")
NAME=tst_loader_$$
SOCKHOST=$("$SRC/scripts/pg" conninfo | sed -n 's/^host=\([^ ]*\).*/\1/p')
export APURACAO_PG_DIR=$(dirname "$SOCKHOST")
ADMIN=$("$SRC/scripts/pg" conninfo postgres)
failures=0

cleanup() {
  for d in $(psql "$ADMIN" -XtA -c "SELECT datname FROM pg_database WHERE datname LIKE 'tst\_loader\_$$%'"); do
    psql "$ADMIN" -Xq -c "DROP DATABASE IF EXISTS $d WITH (FORCE)" >/dev/null 2>&1 || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/root/scripts" "$WORK/root/db/schema" "$WORK/bin"
cp "$SRC/scripts/db" "$SRC/scripts/pg" "$WORK/root/scripts/"
LOADER="$WORK/root/scripts/db"
REAL_PSQL=$(command -v psql)

# psql that kills the whole build (its process group) at the first statement whose arguments
# match KILL_AT, before running it or after (KILL_WHEN).
cat >"$WORK/bin/psql" <<WRAP
#!/usr/bin/env bash
if [[ -n \${KILL_AT:-} && ! -e $WORK/killed && "\$*" =~ \$KILL_AT ]]; then
  touch $WORK/killed
  [[ \${KILL_WHEN:-before} == after ]] && "$REAL_PSQL" "\$@"
  kill -9 -- -\$(ps -o pgid= -p \$\$ | tr -d ' ')
fi
exec "$REAL_PSQL" "\$@"
WRAP
chmod +x "$WORK/bin/psql"

generation() { printf 'CREATE TABLE marca AS SELECT %s AS geracao;\n' "$1" >"$WORK/root/db/schema/001.sql"; }
current() { psql "$("$SRC/scripts/pg" conninfo "$1")" -XtA -c "SELECT geracao FROM marca" 2>/dev/null || echo none; }
leftovers() {
  psql "$ADMIN" -XtA -c "SELECT string_agg(datname, ' ') FROM pg_database WHERE datname LIKE '$NAME\_\_%'"
}
check() {
  local what=$1 got=$2 want=$3
  if [[ $got != "$want" ]]; then echo "FAIL $what: got '$got', want '$want'"; failures=$((failures + 1)); else echo "ok   $what"; fi
}
# Runs a build in its own process group, so the wrapper kills it and nothing else.
build() { setsid -w env PATH="$WORK/bin:$PATH" "$LOADER" build "$NAME" >"$WORK/out" 2>&1; }

gen=1
generation $gen
build
check "first build" "$(current $NAME)" 1

# Two builds of one name at once: both succeed, one after the other.
generation 2
build & a=$!
build & b=$!
wait $a; ra=$?
wait $b; rb=$?
check "concurrent builds" "$ra $rb $(current $NAME) $(leftovers)" "0 0 2 "
gen=2

# A kill before or after each statement of the build, from creating the scratch database to
# dropping the previous one. The name then holds the previous or the new generation, as the
# step says (between the two renames the previous one waits aside); the next build, killed at
# the next step, first puts back or clears what this one left. The order keeps each pattern's
# first match at the step named, not at that clean-up.
survivor=$gen
while read -r when pattern expect; do
  prev=$survivor
  gen=$((gen + 1))
  generation $gen
  rm -f "$WORK/killed"
  KILL_AT=$pattern KILL_WHEN=$when build || true
  [[ -e $WORK/killed ]] || { echo "FAIL no statement matched '$pattern': $(cat "$WORK/out")"; failures=$((failures + 1)); continue; }
  want=$([[ $expect == previous ]] && echo $prev || echo $gen)
  got=$(current $NAME)
  if [[ $got == none ]]; then
    # Killed between the two renames: the name is empty only until the next build runs.
    got=$(current ${NAME}__anterior)
    check "kill $when /$pattern/: set aside" "$got" "$prev"
  fi
  check "kill $when /$pattern/" "$got" "$want"
  survivor=$want
done <<STEPS
after CREATE.DATABASE previous
after /db/schema/001.sql previous
before RENAME.TO.${NAME}__anterior previous
after RENAME.TO.${NAME}__anterior previous
before __build_[0-9]+.RENAME.TO.${NAME}\$ previous
after __build_[0-9]+.RENAME.TO.${NAME}\$ new
before CREATE.DATABASE previous
before DROP.DATABASE.IF.EXISTS.${NAME}__anterior new
before CREATE.DATABASE previous
after DROP.DATABASE.IF.EXISTS.${NAME}__anterior new
STEPS
gen=$((gen + 1))
generation $gen
build
check "build after the kills" "$(current $NAME) $(leftovers)" "$gen "

# A build that fails to load keeps the previous database.
echo 'SELECT no_such_function();' >"$WORK/root/db/schema/002.sql"
if build; then check "failed load" "succeeded" "failed"; fi
rm "$WORK/root/db/schema/002.sql"
check "failed load keeps the previous" "$(current $NAME) $(leftovers)" "$gen "

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
