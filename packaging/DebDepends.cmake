# Read by cpack before it builds the package. The run lists name libraries too (for
# scripts/run.sh); those that dpkg-shlibdeps names with their versions are left out, so that the
# Depends field names each package once.
file(MAKE_DIRECTORY ${CPACK_PACKAGE_DIRECTORY}/shlibdeps/debian)
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/shlibdeps/debian/control
  "Source: ${CPACK_PACKAGE_NAME}\n\nPackage: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
execute_process(
  COMMAND dpkg-shlibdeps -O --warnings=0 ${CPACK_TAVORIN_BINARIES}
  WORKING_DIRECTORY ${CPACK_PACKAGE_DIRECTORY}/shlibdeps
  OUTPUT_VARIABLE linked ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${problem}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" linked "${linked}")
string(REGEX MATCHALL "(^|, )[^ ,(]+" linked_names "${linked}")
list(TRANSFORM linked_names REPLACE "^, " "")
set(depends ${CPACK_TAVORIN_RUN_PACKAGES})
list(REMOVE_ITEM depends ${linked_names})
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
