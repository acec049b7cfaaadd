#!/usr/bin/env bash
# Sets up, builds everything and runs every suite; ends with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
results="$root/build/test-results"
rm -rf "$results"; mkdir -p "$results"

suites=(typecheck imports build ctest unit browser desktop)

finish() { node scripts/summarize.mjs "$results" "${suites[@]}"; exit $?; }

bash scripts/setup.sh || { echo "setup failed"; finish; }

echo "== type check"
node scripts/typecheck.mjs "$results/typecheck.xml"

echo "== import rules"
node scripts/checkImports.mjs "$results/imports.xml"

if bash scripts/build.sh; then
  echo '<testsuite><testcase name="build"/></testsuite>' > "$results/build.xml"
else
  echo "build failed"; finish
fi

echo "== native unit tests"
ctest --test-dir build/shell --output-on-failure -j"$(nproc)" --output-junit "$results/ctest.xml"

echo "== front-end unit tests"
npx vitest run --reporter=default --reporter=json --passWithNoTests --outputFile.json="$results/unit.json"; echo $? > "$results/unit.rc"

echo "== browser end-to-end tests"
npx vitest run -c web/e2e/vitest.config.ts --reporter=default --reporter=json --passWithNoTests --outputFile.json="$results/browser.json"; echo $? > "$results/browser.rc"

echo "== desktop end-to-end tests"
npx vitest run -c desktop/e2e/vitest.config.ts --reporter=default --reporter=json --passWithNoTests --outputFile.json="$results/desktop.json"; echo $? > "$results/desktop.rc"

finish
