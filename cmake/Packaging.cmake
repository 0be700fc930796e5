# The Debian package (`cpack -G DEB` in a build folder, or scripts/package):
# everything that the install rules put in place, under /usr.
set(CPACK_PACKAGE_NAME glyphtrawl)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Extract characters from every cell of many spreadsheet workbooks")
# The long description in lines that fit a terminal, as Debian's tools show it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Glyphtrawl takes many spreadsheet workbooks and, for every used cell of every"
  "worksheet, extracts characters from the text that the cell displays by one of"
  "eleven rules: the letters, the digits, both or everything else; the characters"
  "of a typed set; the text after or before a typed text; the first or last few"
  "characters, or the text from or up to a position. The results go into result"
  "workbooks, one per file or one combined, in a folder or beside each file."
  ""
  "It reads xlsx, ods, xls and csv workbooks itself and other formats through"
  "LibreOffice, and never writes an input file. It comes as a window program and"
  "as the batch command glyphtrawl-batch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules write the final prefix into the desktop entry; with
# DESTDIR staging that prefix is /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

# Debian's Maintainer field needs a mail address. Without one given, the
# support address serves; without that, a placeholder under the reserved
# .invalid domain says plainly that the package has no contact.
set(GLYPHTRAWL_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"; empty: the support address")
if(GLYPHTRAWL_PACKAGE_MAINTAINER)
  set(GLYPHTRAWL_MAINTAINER "${GLYPHTRAWL_PACKAGE_MAINTAINER}")
elseif(GLYPHTRAWL_SUPPORT_ADDRESS)
  set(GLYPHTRAWL_MAINTAINER "Glyphtrawl developers <${GLYPHTRAWL_SUPPORT_ADDRESS}>")
else()
  set(GLYPHTRAWL_MAINTAINER "Glyphtrawl developers <no-contact@glyphtrawl.invalid>")
endif()
set(CPACK_PACKAGE_CONTACT "${GLYPHTRAWL_MAINTAINER}")

# The version of project() with the package's own revision; the changelog in
# dist/ names the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(GLYPHTRAWL_DEBIAN_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Files and folders of the package get 0644 and 0755 whatever the umask of
# the build, and the control files the modes that dpkg expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window asks for Arial; Liberation Sans has its metrics, so every caption
# fits. LibreOffice converts the formats that the engine does not read itself.
set(glyphtrawl_package_depends "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc-nogui | libreoffice-calc")
# glyphtrawl-spread shares a job out over ssh hosts by GNU parallel.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, openssh-client")
# CPack finds the programs among the packaged files with `file`, then asks
# dpkg-shlibdeps which packages hold their libraries.
find_program(GLYPHTRAWL_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(GLYPHTRAWL_FILE_UTILITY file)
if(GLYPHTRAWL_DPKG_SHLIBDEPS AND GLYPHTRAWL_FILE_UTILITY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # The libraries that the programs link against, as Debian 12 names them.
  string(PREPEND glyphtrawl_package_depends
         "libc6, libstdc++6, libgcc-s1, libqt6core6, libqt6gui6, libqt6widgets6, libzip4, \
libexpat1, libgsf-1-114, libglib2.0-0, zlib1g, libisal2, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${glyphtrawl_package_depends}")

include(CPack)
