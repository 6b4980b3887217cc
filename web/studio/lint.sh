#!/usr/bin/env bash
# Lints the studio's scripts with eslint (eslint.config.js): the page's
# modules, its worker and the Node tools beside them. Any finding, error or
# warning alike, fails it (status 1).
#   web/studio/lint.sh
# eslint comes from the lock file, installed by install.sh into its cache.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$("$here/install.sh" | tail -n 1)
cd "$here"
scripts=(*.js *.mjs)
STUDIO_NODE_MODULES="$cache/node_modules" node "$cache/node_modules/eslint/bin/eslint.js" --max-warnings 0 "${scripts[@]}"
echo "lint.sh: eslint found nothing in the studio's ${#scripts[@]} scripts"
