# Shared by run.sh and test.sh: installs what a fresh Debian machine lacks.
tz_install_missing() {
  local need=()
  command -v g++ >/dev/null || need+=(g++)
  command -v cmake >/dev/null || need+=(cmake)
  command -v ninja >/dev/null || need+=(ninja-build)
  command -v tmux >/dev/null || need+=(tmux)
  command -v pkg-config >/dev/null || need+=(pkg-config)
  [ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/curses.h ] || need+=(libncurses-dev)
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -e /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
  # The console fonts FONT16 is made from (trfont), without the console-setup
  # that kbd recommends, which would set up this machine's own console.
  local fonts=()
  [ -e /usr/share/consolefonts/Lat15-VGA16.psf.gz ] &&
    [ -e /usr/share/consolefonts/FullGreek-VGA16.psf.gz ] || fonts+=(console-setup-linux)
  if [ ${#need[@]} -gt 0 ] || [ ${#fonts[@]} -gt 0 ]; then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
      if ! command -v sudo >/dev/null; then
        echo "Eksik Debian paketleri var; root olarak bir kez kurun, sonra yeniden deneyin:" >&2
        echo "Some Debian packages are missing; install them once as root, then try again:" >&2
        [ ${#need[@]} -gt 0 ] && echo "  apt-get install ${need[*]}" >&2
        [ ${#fonts[@]} -gt 0 ] && echo "  apt-get install --no-install-recommends ${fonts[*]}" >&2
        exit 1
      fi
      sudo=sudo
    fi
    $sudo apt-get update -qq
    if [ ${#need[@]} -gt 0 ]; then
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
    fi
    if [ ${#fonts[@]} -gt 0 ]; then
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${fonts[@]}"
    fi
  fi
}
