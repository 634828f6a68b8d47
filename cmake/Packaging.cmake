# The download, made by CPack: a zip (through its External generator) and an NSIS installer of the
# i686 build (the maker's ZantryLib.DLL is 32-bit, so the 64-bit build is not offered). Drevon.exe
# stands at the top with no ZantryLib.DLL beside it, for the maker's library; simulator/ holds a
# second copy with our stand-in and its settings, which runs with no hardware.
#   cpack --config build/<preset>/CPackConfig.cmake -B OUT     (scripts/package.sh does it all)
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(DREVON_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package-files)
set(DREVON_PACKAGE_INSTALL_FILES "")
set(DREVON_PACKAGE_DELETE_FILES "")

# Installs one file as folder/name in both packages; the installer's File and its uninstaller's
# Delete lines come from the same call, so the uninstaller removes exactly what was installed.
function(drevon_package_file source folder name)
  install(FILES ${source} DESTINATION ${folder} RENAME ${name})
  if(folder STREQUAL ".")
    set(path ${name})
    set(out "$INSTDIR")
  else()
    set(path "${folder}\\${name}")
    set(out "$INSTDIR\\${folder}")
  endif()
  set(DREVON_PACKAGE_INSTALL_FILES
      "${DREVON_PACKAGE_INSTALL_FILES}  SetOutPath \"${out}\"\n  File \"\${INST_DIR}\\${path}\"\n" PARENT_SCOPE)
  set(DREVON_PACKAGE_DELETE_FILES "${DREVON_PACKAGE_DELETE_FILES}  Delete \"$INSTDIR\\${path}\"\n" PARENT_SCOPE)
endfunction()

# The user's guide in plain text, from docs/guide.md.
set(DREVON_README ${DREVON_PACKAGE_STAGE}/README.txt)
add_custom_command(OUTPUT ${DREVON_README}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/guide-text.py
          ${CMAKE_SOURCE_DIR}/docs/guide.md ${DREVON_README}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/guide-text.py ${CMAKE_SOURCE_DIR}/docs/guide.md
  COMMENT "Writing README.txt from the user's guide"
  VERBATIM)
add_custom_target(drevon_readme ALL DEPENDS ${DREVON_README})

# The simulator's settings, in Windows line ends for Notepad.
set(DREVON_SIMULATOR_INI ${DREVON_PACKAGE_STAGE}/ZantryLib.ini)
configure_file(${CMAKE_SOURCE_DIR}/zantry/ZantryLib.ini.in ${DREVON_SIMULATOR_INI} @ONLY NEWLINE_STYLE CRLF)

drevon_package_file($<TARGET_FILE:Drevon> . Drevon.exe)
drevon_package_file(${DREVON_README} . README.txt)
drevon_package_file($<TARGET_FILE:Drevon> simulator Drevon.exe)
drevon_package_file($<TARGET_FILE:ZantryLib> simulator ZantryLib.DLL)
drevon_package_file($<TARGET_FILE:ZantryField> simulator ZantryField.exe)
drevon_package_file(${DREVON_SIMULATOR_INI} simulator ZantryLib.ini)

# Fixed times from the commit, so that the same commit packs the same bytes anywhere.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(DREVON_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE DREVON_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0 OR DREVON_SOURCE_DATE_EPOCH STREQUAL "")
    set(DREVON_SOURCE_DATE_EPOCH 0)
  endif()
endif()

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR "External;NSIS")
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/packaging/Zip.cmake)
set(CPACK_DREVON_PYTHON ${Python3_EXECUTABLE})
set(CPACK_DREVON_ZIP_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/zip-folder.py)
set(CPACK_PACKAGE_NAME Drevon)
set(CPACK_PACKAGE_VENDOR Drevon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Drevon-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Drevon)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Drevon)
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/packaging)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/packaging/PerGenerator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/packaging/FixTimes.cmake)
set(CPACK_DREVON_ICON ${CMAKE_BINARY_DIR}/res/Drevon.ico)
set(CPACK_DREVON_SOURCE_DATE_EPOCH ${DREVON_SOURCE_DATE_EPOCH})
set(CPACK_DREVON_INSTALL_FILES ${DREVON_PACKAGE_INSTALL_FILES})
set(CPACK_DREVON_DELETE_FILES ${DREVON_PACKAGE_DELETE_FILES})
include(CPack)
