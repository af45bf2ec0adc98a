# The installed files' places, for the programs that look for them: each as a path relative to
# the program that looks (so a moved installation still finds them) and as the full path under
# the configured prefix (the fallback).

# The full path of an install folder: as given when absolute, else under the prefix.
function(cardvale_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

cardvale_full_path(CARDVALE_FULL_BINDIR "${CMAKE_INSTALL_BINDIR}")
cardvale_full_path(CARDVALE_FULL_PROGRAMDIR "${CARDVALE_INSTALL_PROGRAMDIR}")
cardvale_full_path(CARDVALE_FULL_TEMPLATEDIR "${CARDVALE_INSTALL_TEMPLATEDIR}")
set(CARDVALE_PROGRAM_PATH "${CARDVALE_FULL_PROGRAMDIR}/cardvale")
set(CARDVALE_TEMPLATE_PATH "${CARDVALE_FULL_TEMPLATEDIR}/CARDVALE.HST")
file(RELATIVE_PATH CARDVALE_PROGRAM_FROM_COMMAND "${CARDVALE_FULL_BINDIR}" "${CARDVALE_PROGRAM_PATH}")
file(RELATIVE_PATH CARDVALE_TEMPLATE_FROM_COMMAND "${CARDVALE_FULL_BINDIR}"
     "${CARDVALE_TEMPLATE_PATH}")
file(RELATIVE_PATH CARDVALE_TEMPLATE_FROM_PROGRAM "${CARDVALE_FULL_PROGRAMDIR}"
     "${CARDVALE_TEMPLATE_PATH}")
