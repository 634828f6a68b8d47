# The download, made by CPack: a zip (through its External generator) and an NSIS installer of the
# i686 build (the maker's ZantryLib.DLL is 32-bit, so the 64-bit build is not offered). Drevon.exe
# stands at the top with no ZantryLib.DLL beside it, for the maker's library; own-units/ holds a
# second copy with our library set for units of one's own, simulator/ a third with our library's
# simulated units, which runs with no hardware. The board's firmware and the docs come with them.
#   cpack --config build/<preset>/CPackConfig.cmake -B OUT     (scripts/package.sh does it all)
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The release's version is the newest entry of CHANGELOG.md, "## 1.1.0 (2027-01-05)": it names the
# packages and the Apps entry. The program's own version record stays PROJECT_VERSION.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md DREVON_RELEASE_ENTRY REGEX "^## " LIMIT_COUNT 1)
if(NOT DREVON_RELEASE_ENTRY MATCHES "^## ([0-9]+(\\.[0-9]+)+) \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the newest entry must read \"## <version> (<yyyy-mm-dd>)\", "
                      "not \"${DREVON_RELEASE_ENTRY}\"")
endif()
set(DREVON_RELEASE ${CMAKE_MATCH_1})

set(DREVON_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package-files)
set(DREVON_PACKAGE_INSTALL_FILES "")
set(DREVON_PACKAGE_DELETE_FILES "")
set(DREVON_PACKAGE_FOLDERS "")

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
    if(NOT folder IN_LIST DREVON_PACKAGE_FOLDERS)
      set(DREVON_PACKAGE_FOLDERS ${DREVON_PACKAGE_FOLDERS} ${folder} PARENT_SCOPE)
    endif()
  endif()
  set(DREVON_PACKAGE_INSTALL_FILES
      "${DREVON_PACKAGE_INSTALL_FILES}  SetOutPath \"${out}\"\n  File \"\${INST_DIR}\\${path}\"\n" PARENT_SCOPE)
  set(DREVON_PACKAGE_DELETE_FILES "${DREVON_PACKAGE_DELETE_FILES}  Delete \"$INSTDIR\\${path}\"\n" PARENT_SCOPE)
endfunction()

# The docs in plain text for Notepad, each as source, folder, name; a link from one to another names
# the other's file in the download.
set(DREVON_DOCS
  docs/guide.md . README.txt
  docs/guide.ja.md . README-ja.txt
  CHANGELOG.md . RELEASE-NOTES.txt
  docs/diy-unit.md docs diy-unit.txt
  docs/radio-units.md docs radio-units.txt
  docs/zantry.md docs zantry.txt)
list(LENGTH DREVON_DOCS doc_fields)
math(EXPR last_doc "${doc_fields} - 3")
# Reads the doc whose source stands at index i of DREVON_DOCS into source, folder and name.
macro(drevon_doc_at i)
  math(EXPR folder_at "${i} + 1")
  math(EXPR name_at "${i} + 2")
  list(GET DREVON_DOCS ${i} source)
  list(GET DREVON_DOCS ${folder_at} folder)
  list(GET DREVON_DOCS ${name_at} name)
endmacro()
set(doc_links "")
foreach(i RANGE 0 ${last_doc} 3)
  drevon_doc_at(${i})
  get_filename_component(doc ${source} NAME)
  if(folder STREQUAL ".")
    list(APPEND doc_links --link ${doc}=${name})
  else()
    list(APPEND doc_links --link "${doc}=${folder}\\${name}")
  endif()
endforeach()
set(doc_outputs "")
foreach(i RANGE 0 ${last_doc} 3)
  drevon_doc_at(${i})
  set(out ${DREVON_PACKAGE_STAGE}/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/doc-text.py ${doc_links} --version ${DREVON_RELEASE}
            ${CMAKE_SOURCE_DIR}/${source} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/doc-text.py ${CMAKE_SOURCE_DIR}/${source}
    COMMENT "Writing ${name} from ${source}"
    VERBATIM)
  list(APPEND doc_outputs ${out})
  drevon_package_file(${out} ${folder} ${name})
endforeach()
add_custom_target(drevon_docs ALL DEPENDS ${doc_outputs})

# The settings files and the licence, in Windows line ends for Notepad.
set(DREVON_SIMULATOR_INI ${DREVON_PACKAGE_STAGE}/simulator/ZantryLib.ini)
configure_file(${CMAKE_SOURCE_DIR}/zantry/ZantryLib.ini.in ${DREVON_SIMULATOR_INI} @ONLY NEWLINE_STYLE CRLF)
set(DREVON_OWN_UNITS_INI ${DREVON_PACKAGE_STAGE}/own-units/ZantryLib.ini)
configure_file(${CMAKE_SOURCE_DIR}/cmake/packaging/own-units.ini ${DREVON_OWN_UNITS_INI} @ONLY NEWLINE_STYLE CRLF)
set(DREVON_LICENSE ${DREVON_PACKAGE_STAGE}/LICENSE.txt)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${DREVON_LICENSE} @ONLY NEWLINE_STYLE CRLF)

drevon_package_file($<TARGET_FILE:Drevon> . Drevon.exe)
drevon_package_file($<TARGET_FILE:DrevonStart> . DrevonStart.exe)
drevon_package_file(${DREVON_LICENSE} . LICENSE.txt)
drevon_package_file($<TARGET_FILE:Drevon> own-units Drevon.exe)
drevon_package_file($<TARGET_FILE:ZantryLib> own-units ZantryLib.DLL)
drevon_package_file(${DREVON_OWN_UNITS_INI} own-units ZantryLib.ini)
drevon_package_file($<TARGET_FILE:drevon_dinput8> own-units dinput8.dll)
drevon_package_file($<TARGET_FILE:ZantryNotice> own-units ZantryNotice.exe)
drevon_package_file($<TARGET_FILE:Drevon> simulator Drevon.exe)
drevon_package_file($<TARGET_FILE:ZantryLib> simulator ZantryLib.DLL)
drevon_package_file($<TARGET_FILE:ZantryField> simulator ZantryField.exe)
drevon_package_file(${DREVON_SIMULATOR_INI} simulator ZantryLib.ini)
drevon_package_file($<TARGET_FILE:drevon_dinput8> simulator dinput8.dll)
drevon_package_file($<TARGET_FILE:ZantryNotice> simulator ZantryNotice.exe)
if(TARGET firmware_avr)
  drevon_package_file(${DREVON_FIRMWARE_HEX} firmware drevon-unit.hex)
else()
  # The rest of the build goes on without avr-gcc; only the download refuses to come without the kit.
  install(CODE "message(FATAL_ERROR \"The download needs the serial unit's firmware, which needs avr-gcc: \"
                \"bash scripts/setup.sh installs it\")")
endif()

# The uninstaller takes away each folder it made, once empty.
set(DREVON_PACKAGE_DELETE_FOLDERS "")
foreach(folder ${DREVON_PACKAGE_FOLDERS})
  set(DREVON_PACKAGE_DELETE_FOLDERS "${DREVON_PACKAGE_DELETE_FOLDERS}  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()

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
set(CPACK_PACKAGE_VERSION ${DREVON_RELEASE})
set(CPACK_PACKAGE_FILE_NAME Drevon-${DREVON_RELEASE}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Drevon)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Drevon)
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/packaging)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/packaging/PerGenerator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/packaging/FixTimes.cmake)
set(CPACK_DREVON_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/cmake/packaging)
set(CPACK_DREVON_ICON ${CMAKE_BINARY_DIR}/res/Drevon.ico)
set(CPACK_DREVON_SOURCE_DATE_EPOCH ${DREVON_SOURCE_DATE_EPOCH})
set(CPACK_DREVON_INSTALL_FILES ${DREVON_PACKAGE_INSTALL_FILES})
set(CPACK_DREVON_DELETE_FILES ${DREVON_PACKAGE_DELETE_FILES})
set(CPACK_DREVON_DELETE_FOLDERS ${DREVON_PACKAGE_DELETE_FOLDERS})
include(CPack)
