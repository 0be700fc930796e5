# Installed, the program folder keeps the same shape as in the build: each
# program finds everything beside itself. A link in bin starts it.
include(GNUInstallDirs)
set(GLYPHTRAWL_INSTALL_PROGRAM_DIR lib/glyphtrawl)

# Installs a program into the program folder, with its link in bin.
function(glyphtrawl_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${GLYPHTRAWL_INSTALL_PROGRAM_DIR})
  # Relative, so that the link holds wherever the tree is unpacked.
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${GLYPHTRAWL_INSTALL_PROGRAM_DIR}/${target} \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link}\")")
endfunction()
