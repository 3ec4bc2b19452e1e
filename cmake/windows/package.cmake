# The Windows installer: NSIS through CPack, per machine, with everything the program needs
# beside it, so that it starts from where it is installed with no paths set. The files keep Qt's
# own layout (bin, plugins, translations); with Qt6Core.dll beside the program Qt would take the
# program's folder for its prefix, so a qt.conf there names the one above.
set(BIFID_WINDOWS_NAME "Двуделен шифър")
# (Not in the build folder itself: the test programs there find Qt where it was built.)
file(WRITE ${PROJECT_BINARY_DIR}/installed/qt.conf "[Paths]\nPrefix = ..\n")
install(FILES ${PROJECT_BINARY_DIR}/installed/qt.conf DESTINATION bin)

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    ${BIFID_MINGW_RUNTIME} DESTINATION bin)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION plugins/styles)

# Qt's own Bulgarian strings (the context menus), from Debian's translations package.
find_file(BIFID_QTBASE_BG qtbase_bg.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${BIFID_QTBASE_BG} DESTINATION translations)

# The test programs in the build folder run under wine with Qt where it was built, and with the
# same translations the installer carries.
get_filename_component(translations ${BIFID_QTBASE_BG} DIRECTORY)
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf
    "[Paths]\nPrefix = Z:${BIFID_WINDOWS_QT}\nTranslations = Z:${translations}\n")

# Bundled DLLs stripped as the program is: Debian's MinGW runtime keeps its debugging symbols.
install(CODE "
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll \${dlls})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()")

# The licences of all that is bundled, beside the program's own.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME bifid-LICENSE.txt)
install(DIRECTORY ${BIFID_WINDOWS_QT}/licenses/ DESTINATION licenses/qt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright
    DESTINATION licenses/mingw-w64 RENAME gcc-runtime-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright
    DESTINATION licenses/mingw-w64 RENAME mingw-w64-winpthreads-copyright.txt)

# The program's icon, for its file, the Start menu and "Apps & features".
set(icon_sizes 16 32 48 64 128 256)
list(TRANSFORM icon_sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/window/icons/bifid-\\1.png"
    OUTPUT_VARIABLE icon_pngs)
set(BIFID_ICO ${PROJECT_BINARY_DIR}/bifid.ico)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_pngs})
execute_process(COMMAND convert ${icon_pngs} ${BIFID_ICO} RESULT_VARIABLE convert_result)
if(NOT convert_result EQUAL 0)
    message(FATAL_ERROR "Could not make ${BIFID_ICO} (ImageMagick's convert)")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/bifid.rc "1 ICON \"${BIFID_ICO}\"\n")
target_sources(bifid PRIVATE ${PROJECT_BINARY_DIR}/bifid.rc)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGING_INSTALL_PREFIX "")
# 64-bit installer with Unicode strings (the names are Bulgarian).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PACKAGE_FILE_NAME "bifid-${PROJECT_VERSION}-windows-x64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Bifid)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Bifid)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "${BIFID_WINDOWS_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${BIFID_WINDOWS_NAME}")
set(CPACK_PACKAGE_EXECUTABLES bifid "${BIFID_WINDOWS_NAME}")
# CPack names the uninstaller's Start-menu entry "Uninstall" and has no setting for it: renamed
# once made (over any left from before), and taken away by that name.
set(BIFID_UNINSTALL_LINK "Деинсталиране на ${BIFID_WINDOWS_NAME}.lnk")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  Delete '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\${BIFID_UNINSTALL_LINK}'
  Rename '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Uninstall.lnk' '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\${BIFID_UNINSTALL_LINK}'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\${BIFID_UNINSTALL_LINK}'")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\bifid.exe") # read twice: here, then by CPack
set(CPACK_NSIS_MUI_ICON ${BIFID_ICO})
set(CPACK_NSIS_MUI_UNIICON ${BIFID_ICO})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_URL_INFO_ABOUT "https://${BIFID_PUBLISHER_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
