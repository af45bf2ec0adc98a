# Run by `cmake --install`: makes the manual page for the prefix being installed to, which
# `cmake --install --prefix` may have changed since the build was configured.
foreach(dir BINDIR PROGRAMDIR TEMPLATEDIR MANDIR)
  if(IS_ABSOLUTE "${CARDVALE_${dir}}")
    set(CARDVALE_FULL_${dir} "${CARDVALE_${dir}}")
  else()
    set(CARDVALE_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${CARDVALE_${dir}}")
  endif()
endforeach()
configure_file("${CARDVALE_SOURCE_DIR}/man/cardvale.6.in" "${CARDVALE_BINARY_DIR}/man/cardvale.6"
               @ONLY)
configure_file("${CARDVALE_SOURCE_DIR}/man/cardvale-lab.6.in"
               "${CARDVALE_BINARY_DIR}/man/cardvale-lab.6" @ONLY)
