# Sourced by tools/test-all and tools/fuzz: where each fuzz target's seeds are.
# Seeds are committed inputs; whatever a fuzzer finds is written elsewhere.

# The seed folders of target NAME (NAME_fuzz), one a line.
tavlek_fuzz_seeds() {
  case "$1" in
    hotkey_agreement) echo fuzz/seeds/hotkey ;;  # the same texts, held against the host
    lnk_load) printf '%s\n' tests/data/lnk tests/data/lnk-real ;;  # the links of the tests themselves
    *) [ -d "fuzz/seeds/$1" ] && echo "fuzz/seeds/$1" ;;
  esac
  return 0
}

# Every built fuzz target of the fuzz preset.
tavlek_fuzz_targets() {
  for target in build/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] && echo "$target"
  done
  return 0
}
