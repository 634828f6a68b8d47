# drevon_add_test(<target> [NAME test] [ENVIRONMENT var=value ...] [TIMEOUT seconds])
# Registers a test executable, as a test named after it unless NAME gives another. Windows builds
# run it under Wine in the preset's own prefix, in the environment of scripts/wine-env.sh (null
# graphics driver), with bin/ on the DLL search path.
set(DREVON_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
if(CMAKE_CROSSCOMPILING)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(DREVON_WINEARCH win32)
  else()
    set(DREVON_WINEARCH win64)
  endif()
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-env.sh ${DREVON_WINEARCH} ${CMAKE_BINARY_DIR}/wineprefix
                  OUTPUT_VARIABLE wine_env OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" DREVON_WINE_ENV "${wine_env}")
endif()

# The Python tests' PYTHONPATH, from the one list of its folders.
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/python-path.txt python_folders REGEX "^[^#]")
list(TRANSFORM python_folders PREPEND ${PROJECT_SOURCE_DIR}/)
string(JOIN : DREVON_PYTHONPATH ${python_folders})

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
    list(APPEND env ${DREVON_WINE_ENV} WINEPATH=${bin_dir})
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
