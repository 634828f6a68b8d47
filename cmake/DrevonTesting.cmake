# drevon_add_test(<target> [NAME test] [ENVIRONMENT var=value ...] [TIMEOUT seconds])
# Registers a test executable, as a test named after it unless NAME gives another. Windows builds run it under Wine in the preset's own prefix
# (Japanese locale, null graphics driver), with bin/ on the DLL search path.
set(DREVON_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
set(DREVON_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(DREVON_WINEARCH win32)
else()
  set(DREVON_WINEARCH win64)
endif()

function(drevon_windows_path out unix_path)
  string(REPLACE "/" "\\" converted "Z:${unix_path}")
  set(${out} "${converted}" PARENT_SCOPE)
endfunction()

function(drevon_add_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT;NAME" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DREVON_TEST_DIR})
  add_test(NAME ${ARG_NAME} COMMAND ${target})
  set(env ${ARG_ENVIRONMENT})
  if(CMAKE_CROSSCOMPILING)
    drevon_windows_path(bin_dir ${CMAKE_BINARY_DIR}/bin)
    list(APPEND env
      WINEPREFIX=${DREVON_WINEPREFIX}
      WINEARCH=${DREVON_WINEARCH}
      WINEDEBUG=-all
      WINEPATH=${bin_dir}
      LANG=ja_JP.UTF-8
      LC_ALL=ja_JP.UTF-8)
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
