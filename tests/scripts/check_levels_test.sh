#!/usr/bin/env bash
# The level check itself: passes on a clean tree, fails on an upward include, on an include between
# siblings, on Qt below the toolkit, on Qt or the toolkit's private Qt layer in the windows, and on a source
# folder missing from the level table.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$work/t"; mkdir -p "$work/t/cmake" "$work/t/core" "$work/t/tiles" "$work/t/brush" "$work/t/vector"
  cp "$repo/cmake/levels.txt" "$work/t/cmake/"
  echo '#include "core/a.h"' > "$work/t/tiles/b.cpp"
  echo '#include "tiles/b.h"' > "$work/t/brush/c.cpp"
  echo '#include <vector>' > "$work/t/core/a.h"
}
expect() {  # expect pass|fail <what>
  if "$repo/scripts/check-levels" "$work/t" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [[ $got != "$1" ]]; then echo "check-levels: expected $1 for $2, got $got"; exit 1; fi
}

fresh; expect pass "a clean tree"
fresh; echo '#include "tiles/b.h"' >> "$work/t/core/a.h"; expect fail "an upward include"
fresh; echo '#include "vector/v.h"' >> "$work/t/brush/c.cpp"; expect fail "an include between siblings"
fresh; echo '#include <QWidget>' >> "$work/t/tiles/b.cpp"; expect fail "Qt below the toolkit"
fresh; mkdir -p "$work/t/ui" "$work/t/toolkit/qt"; echo '#include "toolkit/form.h"' > "$work/t/ui/w.cpp"
expect pass "a window on the toolkit's own headers"
echo '#include "toolkit/qt/control_impl.h"' >> "$work/t/ui/w.cpp"; expect fail "a window on the toolkit's Qt layer"
fresh; mkdir -p "$work/t/ui"; echo '#include <QCursor>' > "$work/t/ui/w.h"; expect fail "Qt in a window's header"
fresh; mkdir "$work/t/gadgets"; echo 'int x;' > "$work/t/gadgets/g.cpp"; expect fail "an unlisted folder"
fresh; mkdir "$work/t/tests"; echo '#include "brush/c.h"' > "$work/t/tests/t.cpp"; expect pass "tests outside the table"
echo "check-levels: all cases behave"
