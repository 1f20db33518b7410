#!/usr/bin/env bash
# Checks that the code calls only what lies below it: every
#   #include "folder/..."
# of a source file names a folder of the file's own layer or of a layer
# beneath it, by the table below. Fails with the file, the line and the two
# layers of each include that runs back up.
#
#   tools/check-layers.sh [root]      (default: the clone holding this script)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The layers, lowest first. Each line: the layer, the top-level folders it
# holds (every folder under them too), and the layers it lies directly
# over; a layer may include its own folders and those of every layer it lies
# over, directly or through another one. "*": any folder.
table='
base        base                     -
framework   framework                base
trace       trace                    framework
dictionary  dict,resources           framework
device      device                   data
data        data                     trace,dictionary
business    business                 data
exchange    exchange                 ui
ui          ui                       business
reports     reports                  ui
register    register                 reports,exchange,device
management  management               reports,exchange
editor      editor                   device
programs    programs                 management,register,editor
tools       tools                    framework
tests       tests,bench              *
'
# framework: the stand-ins for the platform, one folder per library
#   (framework/qt, framework/orvasse...), over the base library.
# trace: the trace library, which the peripheral library links against.
# dictionary: the dictionary sources (resources/) and the record layouts
#   generated from them (dict/).
# device: the peripheral library, over the record layer (its message
#   function, the records its templates print) and the trace library, and
#   under the register and the ticket-template editor (editor/).
# exchange: the register export and the exchange between installations,
#   with their windows.
# register: the cash register, over the windows, the report framework and
#   the exchanges it shares with the back office, and the devices.
# management: the back office's features and its application (management/app).
# tools: the build's own programs (dictionary and string-table compilers).
# tests, bench: the tests and benchmarks reach whatever they check.

folders=()
while read -r _ held _; do
  [ -n "$held" ] || continue
  for f in ${held//,/ }; do [ -d "$f" ] && folders+=("$f"); done
done <<<"$table"
if [ ${#folders[@]} -eq 0 ]; then
  echo "check-layers: no folder of the table under $PWD" >&2
  exit 1
fi

status=0
find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \
  -o -name '*.inc' -o -name '*.ipp' \) -print0 | sort -z |
  xargs -0 -r awk -v table="$table" '
BEGIN {
  n = split(table, rows, "\n")
  for (i = 1; i <= n; ++i) {
    if (split(rows[i], f, " ") < 3) continue
    layer = f[1]; layers[layer] = 1
    k = split(f[2], held, ",")
    for (j = 1; j <= k; ++j) layerOf[held[j]] = layer
    if (f[3] == "*") { any[layer] = 1; continue }
    if (f[3] == "-") continue
    k = split(f[3], below, ",")
    for (j = 1; j <= k; ++j) over[layer, below[j]] = 1
  }
  # What lies beneath each layer, directly or not.
  for (a in layers) over[a, a] = 1
  do {
    grown = 0
    for (a in layers) for (b in layers) if ((a, b) in over) for (c in layers)
      if ((b, c) in over && !((a, c) in over)) { over[a, c] = 1; grown = 1 }
  } while (grown)
  bad = 0
}
FNR == 1 {
  split(FILENAME, p, "/"); mine = layerOf[p[1]]
}
/^[ \t]*#[ \t]*include[ \t]*"[^"]*\// {
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
  split(inc, q, "/"); top = q[1]
  if (!(top in layerOf)) {
    printf "%s:%d: includes \"%s\": the folder \"%s\" has no layer (tools/check-layers.sh)\n", FILENAME, FNR, inc, top
    bad = 1
  } else if (!(mine in any) && !((mine, layerOf[top]) in over)) {
    printf "%s:%d: includes \"%s\": layer %s (%s/) includes layer %s (%s/), which does not lie beneath it\n",
      FILENAME, FNR, inc, mine, p[1], layerOf[top], top
    bad = 1
  }
}
END { exit bad }
' || status=1
exit $status
