# CPack's External generator runs this on the staged files: the zip is written by
# scripts/zip-folder.py, since CPack's own zip stores each file's change time and owner and the
# order the folder happens to list them in, so no two runs give the same bytes.
set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
execute_process(COMMAND ${CPACK_DREVON_PYTHON} ${CPACK_DREVON_ZIP_SCRIPT} ${CPACK_TEMPORARY_DIRECTORY}
                        ${CPACK_PACKAGE_FILE_NAME} ${CPACK_DREVON_SOURCE_DATE_EPOCH} ${zip}
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip})
