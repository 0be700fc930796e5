# The Debian package (`cpack -G DEB` in a build folder, or scripts/package):
# everything that the install rules put in place, under /usr.
set(CPACK_PACKAGE_NAME glyphtrawl)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Extract characters from every cell of many spreadsheet workbooks")
set(CPACK_PACKAGE_DESCRIPTION
    "Glyphtrawl takes many spreadsheet workbooks and, for every used cell of every worksheet, \
extracts characters from the cell's displayed text by one of eleven rules into result \
workbooks. It comes as a window program and as the batch command glyphtrawl-batch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules write the final prefix into the desktop entry; with
# DESTDIR staging that prefix is /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

if(GLYPHTRAWL_SUPPORT_ADDRESS)
  set(CPACK_PACKAGE_CONTACT "Glyphtrawl <${GLYPHTRAWL_SUPPORT_ADDRESS}>")
else()
  set(CPACK_PACKAGE_CONTACT "Glyphtrawl developers")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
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
libexpat1, libgsf-1-114, libglib2.0-0, zlib1g, ")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${glyphtrawl_package_depends}")

include(CPack)
