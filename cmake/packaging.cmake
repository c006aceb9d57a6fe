# The Debian package, built by CPack: `cpack -G DEB` in a build folder configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both). It holds what `cmake --install`
# installs, with the program stripped.
set(TARVELO_MAINTAINER "Tarvelo developers <tarvelo@users.noreply.github.com>")

set(CPACK_PACKAGE_NAME tarvelo)
set(CPACK_PACKAGE_VENDOR "Tarvelo developers")
set(CPACK_PACKAGE_CONTACT "${TARVELO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study a plane in space by its equation or its cross points")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvelo is a small desktop program that shows a plane in space in two ways:
by its equation a*x + b*y + c*z + d = 0, and by its cross points with the
three axes. Two buttons convert one description into the other, and a slider
beside every value drives it, linearly or as a reciprocal, converting and
drawing at once.

A fixed oblique 3D view draws the three axes and the triangle of the cross
points. Every drawing adds to the picture, so moving a slider leaves a trail
of triangles. Results are rounded to four decimals.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/strip_package.cmake")
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tarvelo_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The glyphs of the program's one message, which is Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# Without it, Qt programs in a Wayland session fall back to X11 through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
