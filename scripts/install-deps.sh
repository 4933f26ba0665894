#!/usr/bin/env bash
# Installs the Debian packages Quendrel builds and tests with, the npm packages its web
# tests bundle with, and the linter and formatter of its JavaScript. Safe to run again: it asks apt-get only for what dpkg does not
# already report as installed, and npm only when the lockfile changed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 clang-format-14 clang-tidy-14 libclang-rt-14-dev gcovr valgrind
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool
  # The window's printed sheet, read back from its PDF by the tests.
  poppler-utils
  # Packaging and its checks: make deb and the staging-install test.
  dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db
  # The web edition: emscripten and the acorn its optimiser runs on; headless chromium
  # and its driver for the page's tests. Node and npm come with the image.
  emscripten node-acorn chromium chromium-driver python3-selenium
)

cd "$(dirname "$0")/.."

# The Debian packages dpkg does not report as installed, through apt-get.
install_debian_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi

  if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: apt-get was not found." \
      "Install these packages by hand, then run make again:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "install-deps: not root and sudo is missing; as root, install: ${missing[*]}" >&2
      exit 1
    fi
  fi

  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The npm packages of a folder, exactly as its lockfile pins them (npm ci checks each
# package against its recorded hash), without running their install scripts. Skipped
# while what is installed came from this very lockfile: the lockfile is copied beside the
# packages once they are in.
install_npm_packages() {
  local folder=$1 what=$2
  local stamp="$folder/node_modules/.quendrel-lock"
  if cmp -s "$folder/package-lock.json" "$stamp"; then
    return 0
  fi
  echo "install-deps: installing the npm packages of $what ($folder)"
  (cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$folder/package-lock.json" "$stamp"
}

install_debian_packages
# The bundlers and the TypeScript compiler the web tests build with.
install_npm_packages tests/web/bundlers "the web tests"
# The linter and the formatter of the JavaScript (make format-check).
install_npm_packages web/tooling "the JavaScript checks"
# The tabletop integrations: their hosts' types, their SDK, and axe-core.
install_npm_packages integrations "the integrations"
