# `cpack -G DEB` in a build folder makes quorvan_<version>_amd64.deb from what
# `cmake --install` lays out, installed under /usr. The runtime dependencies
# come from dpkg-shlibdeps, not from a list kept by hand.
set(CPACK_PACKAGE_NAME quorvan)
set(CPACK_PACKAGE_VENDOR "Quorvan developers")
set(CPACK_PACKAGE_CONTACT "Quorvan developers <dev@quorvan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop unit converter with editable unit files")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quorvan.example/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvan developers <dev@quorvan.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvan.example/")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvan converts a number from one unit of measure to another: pick a
dimension (length, temperature, fuel economy and many more), a From unit
and a To unit, type a value and read the result, in automatic, scientific,
fixed-point or grouped format. Every unit comes from plain-text data files
that each user can extend; saved choices become the next start's defaults.
.
The package also holds quorvan-cli, which converts single values and whole
columns of numbers from a terminal with the same data and formatting.")

include(CPack)
