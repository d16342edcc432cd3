# Run by CPack on the staged files before it packs them: the manual PDF that
# the manual's install rule puts in bin belongs under share/doc only.
file(GLOB_RECURSE stray ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/zarno_manual.pdf)
if(stray)
  file(REMOVE ${stray})
  message(STATUS "Package: the manual stays in share/doc/zarno only")
endif()
