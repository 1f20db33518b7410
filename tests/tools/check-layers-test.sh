#!/usr/bin/env bash
# The check of the layers (tools/check-layers.sh) on small trees: a tree
# whose includes all run down passes quietly; each include added below
# that runs up, sideways or to a folder without a layer fails with the
# file, the line and the two layers.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

put() {  # put <tree> <file> <line>...
  local tree=$1 file=$2; shift 2
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$@" >>"$tree/$file"
}

# Every layer over the ones beneath it, the tests over anything.
clean_tree() {
  local t=$1
  put "$t" base/Chaine.h '#pragma once' '#include <string>'
  put "$t" framework/ketrine/DDico.h '#include "base/Chaine.h"'
  put "$t" framework/qt/GView.h '#include "framework/ketrine/DDico.h"' '#include "Local.h"'
  put "$t" trace/Trace.cpp '#include "framework/qt/GView.h"'
  put "$t" data/GDataTable.h '#include "dict/Client.h"' '#include "trace/Trace.h"'
  put "$t" data/reorg/Steps.cpp '#include "data/GDataTable.h"'
  put "$t" business/parties/CClient.cpp '#include "data/reorg/Steps.h"'
  put "$t" ui/GDialog.h '#include "business/parties/CClient.h"'
  put "$t" reports/framework/SPrint.cpp '  #  include "ui/GDialog.h"'
  put "$t" exchange/Export.cpp '#include "business/parties/CClient.h"'
  put "$t" device/Drawer.cpp '#include "trace/Trace.h"' '#include "data/GDataTable.h"'
  put "$t" register/Ticket.cpp '#include "device/Drawer.h"' '#include "reports/framework/SPrint.h"' \
    '#include "exchange/Export.h"'
  put "$t" editor/Template.cpp '#include "device/Drawer.h"'
  put "$t" management/app/CApp.cpp '#include "reports/framework/SPrint.h"' '#include "exchange/Export.h"'
  put "$t" programs/korvane/main.cpp '#include "management/app/CApp.h"' '#include "register/Ticket.h"'
  put "$t" tools/dicc/dicc.cpp '#include "framework/ketrine/DDico.h"' '#include "tools/dicc/Writer.h"'
  put "$t" tests/data/GDataTableTest.cpp '#include "management/app/CApp.h"' '#include "programs/korvane/main.h"' \
    '#include "tools/dicc/Writer.h"'
  put "$t" bench/bench_data.cpp '#include "tests/data/Fixture.h"'
  put "$t" build/generated/Stray.cpp '#include "management/app/CApp.h"'
}

# Each case: the file added, its lines, then what the check must say
# ("" when it passes).
run_case() {
  local name=$1 file=$2 line=$3 want=$4 tree out status
  tree="$work/$name"
  clean_tree "$tree"
  [ -n "$file" ] && put "$tree" "$file" '#pragma once' '' "$line"
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [ -z "$want" ]; then
    if [ $status -ne 0 ] || [ -n "$out" ]; then
      echo "FAIL $name: expected a quiet pass, got status $status: $out"
      failures=$((failures + 1))
    fi
  elif [ $status -eq 0 ] || [[ "$out" != *"$want"* ]]; then
    echo "FAIL $name: expected a failure saying [$want], got status $status: $out"
    failures=$((failures + 1))
  elif [ "$(grep -c . <<<"$out")" -ne 1 ]; then
    echo "FAIL $name: expected one line, got: $out"
    failures=$((failures + 1))
  fi
}

run_case clean '' '' ''
run_case data-into-ui data/ui/CReorgDlg.h '#include "ui/GDialog.h"' \
  'data/ui/CReorgDlg.h:3: includes "ui/GDialog.h": layer data (data/) includes layer ui (ui/)'
run_case framework-into-ui framework/plandor/CApView.h '#include "ui/GView.h"' \
  'framework/plandor/CApView.h:3: includes "ui/GView.h": layer framework (framework/) includes layer ui (ui/)'
run_case reports-into-management reports/batch/Engine.cpp ' # include "management/app/CApp.h"' \
  'reports/batch/Engine.cpp:3: includes "management/app/CApp.h": layer reports (reports/) includes layer management (management/)'
run_case business-into-exchange business/catalogue/CDepot.cpp '#include "exchange/Export.h"' \
  'layer business (business/) includes layer exchange (exchange/)'
run_case ui-beside-exchange ui/views/CView.cpp '#include "exchange/Export.h"' \
  'layer ui (ui/) includes layer exchange (exchange/)'
run_case device-into-business device/Scanner.cpp '#include "business/parties/CClient.h"' \
  'layer device (device/) includes layer business (business/)'
run_case framework-into-device framework/qt/Port.cpp '#include "device/Drawer.h"' \
  'layer framework (framework/) includes layer device (device/)'
run_case editor-into-register editor/Preview.cpp '#include "register/Ticket.h"' \
  'layer editor (editor/) includes layer register (register/)'
run_case management-into-register management/app/Start.cpp '#include "register/Ticket.h"' \
  'layer management (management/) includes layer register (register/)'
run_case base-into-framework base/Path.cpp '#include "framework/qt/GView.h"' \
  'layer base (base/) includes layer framework (framework/)'
run_case folder-without-layer ui/Skin.cpp '#include "widgets/Skin.h"' \
  'ui/Skin.cpp:3: includes "widgets/Skin.h": the folder "widgets" has no layer'

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "check-layers: every case as expected"
