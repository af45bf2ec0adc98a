# Run by `cmake --install`, last: run by root into a prefix for the whole machine (/usr,
# /usr/local or a folder in /opt) and not into a staging DESTDIR, sets up the shared table from
# the template just installed, as the package does. Nobody else's install tries.
execute_process(COMMAND id -u OUTPUT_VARIABLE CARDVALE_INSTALLER OUTPUT_STRIP_TRAILING_WHITESPACE)
if(CARDVALE_INSTALLER STREQUAL "0" AND "$ENV{DESTDIR}" STREQUAL ""
   AND CMAKE_INSTALL_PREFIX MATCHES "^(/usr|/usr/local|/opt/.+)$")
  execute_process(
    COMMAND sh -c ". \"$0\" && shared_table_set_up \"$@\""
            "${CARDVALE_SOURCE_DIR}/packaging/shared_table.sh" "${CARDVALE_SHARED_FOLDER}"
            "${CARDVALE_SHARED_GROUP}" "${CARDVALE_FULL_TEMPLATEDIR}/CARDVALE.HST"
    RESULT_VARIABLE CARDVALE_SET_UP)
  if(NOT CARDVALE_SET_UP EQUAL 0)
    message(FATAL_ERROR "The shared table ${CARDVALE_SHARED_FOLDER} could not be set up")
  endif()
  message(STATUS "The shared table: ${CARDVALE_SHARED_FOLDER}, for the members of group "
                 "${CARDVALE_SHARED_GROUP} (adduser NAME ${CARDVALE_SHARED_GROUP})")
endif()
