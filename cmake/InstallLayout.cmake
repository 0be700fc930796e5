# Installed, the program folder keeps the same shape as in the build: each
# program finds everything beside itself. A link in bin starts it.
include(GNUInstallDirs)
set(GLYPHTRAWL_INSTALL_PROGRAM_DIR lib/glyphtrawl)

# The link in bin to a program of the program folder. Relative, so that the
# link holds wherever the tree is unpacked.
function(glyphtrawl_install_link name)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${GLYPHTRAWL_INSTALL_PROGRAM_DIR}/${name} \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link}\")")
endfunction()

# Installs a program into the program folder, with its link in bin.
function(glyphtrawl_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${GLYPHTRAWL_INSTALL_PROGRAM_DIR})
  glyphtrawl_install_link(${target})
endfunction()

# A script program: put beside the built programs (so it finds them as the
# installed one does) and installed like them.
function(glyphtrawl_add_script source)
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${GLYPHTRAWL_PROGRAM_DIR}/${name} COPYONLY)
  install(PROGRAMS ${source} DESTINATION ${GLYPHTRAWL_INSTALL_PROGRAM_DIR})
  glyphtrawl_install_link(${name})
endfunction()
