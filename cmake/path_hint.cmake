# Run by `cmake --install`, last: where the folder the command went to is not on the PATH of
# whoever installs (with PREFIX=~/.local in a login that began before ~/.local/bin was there, say,
# since Debian's ~/.profile adds it only when it is there at login), says how to put it there.
# Not for a staging DESTDIR, whose files are not run from where they are.
if("$ENV{DESTDIR}" STREQUAL "")
  string(REGEX REPLACE "/+$" "" cardvale_bindir "${CARDVALE_FULL_BINDIR}")
  set(cardvale_on_path FALSE)
  string(REPLACE ":" ";" cardvale_path "$ENV{PATH}")
  foreach(dir IN LISTS cardvale_path)
    string(REGEX REPLACE "/+$" "" dir "${dir}")
    if(dir STREQUAL cardvale_bindir)
      set(cardvale_on_path TRUE)
    endif()
  endforeach()
  if(NOT cardvale_on_path)
    if(NOT "$ENV{HOME}" STREQUAL "" AND cardvale_bindir STREQUAL "$ENV{HOME}/.local/bin")
      message(STATUS "cardvale is in ${cardvale_bindir}, which is not on your PATH.\n"
                     "   Log in again (Debian's ~/.profile puts ~/.local/bin on the PATH only if it\n"
                     "   was there at login), or, in this shell:\n"
                     "     export PATH=\"$HOME/.local/bin:$PATH\"")
    else()
      message(STATUS "cardvale is in ${cardvale_bindir}, which is not on your PATH.\n"
                     "   Add it, in this shell and in ~/.profile for the next logins:\n"
                     "     export PATH=\"${cardvale_bindir}:$PATH\"")
    endif()
  endif()
endif()
