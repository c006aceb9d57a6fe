#!/usr/bin/env bash
# Installs what is missing, then builds the Debian package of Tarvelo with CPack:
# build-package/tarvelo_<version>_<architecture>.deb. Prints the package's path last.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" --package

# Debian's compiler and linker flags, with all its hardening (stack protector, fortified
# functions, read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
configure build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTARVELO_BUILD_TESTS=OFF \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$root/build-package" -j "$(nproc)"
rm -f "$root"/build-package/tarvelo_*.deb
(cd "$root/build-package" && cpack -G DEB >/dev/null)
ls "$root"/build-package/tarvelo_*.deb
