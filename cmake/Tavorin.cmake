# Shared build settings for every target of the project.

function(tavorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A static library of one subsystem: sources listed, headers found beside them.
function(tavorin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tavorin_warnings(${name})
endfunction()

# An executable that lives in the program folder and finds its neighbours through $ORIGIN.
function(tavorin_program name)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAVORIN_STAGE_DIR}
    BUILD_RPATH "\$ORIGIN"
    INSTALL_RPATH "\$ORIGIN"
    BUILD_WITH_INSTALL_RPATH OFF)
  target_link_options(${name} PRIVATE -Wl,--enable-new-dtags)
  install(TARGETS ${name} RUNTIME DESTINATION ${TAVORIN_INSTALL_DIR})
endfunction()

# A GoogleTest or QtTest executable registered with CTest. Tests run from the build tree.
function(tavorin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  tavorin_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVORIN_STAGE_DIR=${TAVORIN_STAGE_DIR};TAVORIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 300)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# While several pieces are under way, a build can be limited to some folders, for example
# -DTAVORIN_ONLY="platform/capture;snapbutton". Empty builds everything present.
set(TAVORIN_ONLY "" CACHE STRING "Folders under src/ and tests/ to build; empty builds all")

# Adds the folder NAME (a path under src/ or tests/, such as "platform/capture") from the current
# source folder when it has a CMakeLists.txt and TAVORIN_ONLY lets it in.
function(tavorin_add_folder name)
  get_filename_component(leaf ${name} NAME)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${leaf}/CMakeLists.txt)
    return()
  endif()
  if(TAVORIN_ONLY)
    set(wanted FALSE)
    foreach(entry ${TAVORIN_ONLY})
      string(FIND "${entry}/" "${name}/" at_entry)
      string(FIND "${name}/" "${entry}/" at_name)
      if(at_entry EQUAL 0 OR at_name EQUAL 0)
        set(wanted TRUE)
      endif()
    endforeach()
    if(NOT wanted)
      return()
    endif()
  endif()
  add_subdirectory(${leaf})
endfunction()

# A CMake project under SOURCE built for 64-bit Windows with the mingw-w64 toolchain (in
# BINARY, Release, through ccache when there is one), rebuilt with every build. ARGS are passed
# on as cache settings; BYPRODUCTS name what it leaves for others to use.
function(tavorin_windows_project name)
  cmake_parse_arguments(ARG "" "SOURCE;BINARY" "ARGS;BYPRODUCTS" ${ARGN})
  include(ExternalProject)
  set(launcher "")
  if(CCACHE_PROGRAM)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM})
  endif()
  ExternalProject_Add(${name}
    SOURCE_DIR ${ARG_SOURCE}
    BINARY_DIR ${ARG_BINARY}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/src/snapbutton/mingw-w64-x86_64.cmake
      -DCMAKE_BUILD_TYPE=Release
      ${ARG_ARGS}
      ${launcher}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${ARG_BYPRODUCTS})
endfunction()
