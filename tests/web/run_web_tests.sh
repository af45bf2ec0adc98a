#!/usr/bin/env bash
# The web page's tests in headless Chromium, as ctest's test web_page (label web). make test-web
# builds the page and runs them with CARDVALE_WEB_SITE set to its folder; under make test, which
# does not build the page, they are skipped, saying so.
#   run_web_tests.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
skip() {
  echo "skipped: $*"
  exit 77
}
site=${CARDVALE_WEB_SITE:-}
[ -n "$site" ] || skip "the web page is built and tested by make test-web"
[ -f "$site/cardvale.wasm" ] || skip "no web page is built in $site"
command -v node >/dev/null || skip "Node.js is not installed"
[ -d "$source_dir/tests/web/node_modules" ] ||
  skip "tests/web/node_modules is missing (make test-web installs it)"

# The browser's profiles and the tests' folders go in a folder of the run's own, removed however
# the run ends.
source "$source_dir/tests/support/leftovers.sh"
work=$(mktemp -d -t cardvale-web-tests.XXXXXX)
remove_when_done "$work"
cd "$source_dir/tests/web"
TMPDIR=$work WEB_BUILD=$site SCREEN_JSON=$build_dir/tools/cardvale_screen_json \
  SCORE_TEMPLATE=$source_dir/data/CARDVALE.HST node --test web_test.mjs
