# The Windows zip: `cpack -G ZIP` in the cross build gives tallyscope-<version>-win64.zip with
# the terminal tool at its top, the licence and the samples. Included from Packaging.cmake.

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
file(GLOB tally_samples ${PROJECT_SOURCE_DIR}/samples/*.mek)
install(FILES ${tally_samples} DESTINATION samples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tallyscope)
set(CPACK_PACKAGE_VENDOR ${TALLY_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)
