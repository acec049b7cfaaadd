#!/usr/bin/env bash
# Fuzzes the lab agent's design parser and request handling with libFuzzer, by hand (not in CI):
#   bash scripts/fuzz-lab-agent.sh [SECONDS] [extra libFuzzer flags...]
# Builds build/fuzz/lab-agent/fuzz_agent with clang, ASan and UBSan, copies the seeds into a
# corpus there and runs for SECONDS (default 300); a crash leaves its input as crash-* in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"; shift || true
out=build/fuzz/lab-agent
mkdir -p "$out/corpus"
src=desktop/lab-agent
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$src/src")
build() {
  clang++ "${flags[@]}" "$src/fuzz/fuzz_agent.cpp" "$src"/src/{document_schema,design,simulation,deadline_server,agent}.cpp \
    $(pkg-config --cflags --libs cpp-httplib) -lpthread -o "$out/fuzz_agent"
}
if ! build 2>"$out/build.log"; then
  # libFuzzer's runtime ships in Debian's libclang-rt-14-dev.
  grep -q "fuzzer" "$out/build.log" && apt-get install -y libclang-rt-14-dev >/dev/null
  build
fi
cp -n "$src"/fuzz/seeds/* "$out/corpus/"
cd "$out"
./fuzz_agent -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "$@" corpus
