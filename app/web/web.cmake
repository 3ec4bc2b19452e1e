# The browser build (Qt for WebAssembly): what a desktop finds on the system goes into the program,
# and the install step makes the folder for a web server: the page, Qt's loader, the program and
# the licences. Included from app/ when building with emscripten.
set(BIFID_WEB_FONT /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf CACHE FILEPATH
    "The window's face (Times New Roman's metrics), carried inside the program")
set(BIFID_WEB_QT_TRANSLATION /usr/share/qt6/translations/qtbase_bg.qm CACHE FILEPATH
    "Qt's own texts in Bulgarian, carried inside the program")
foreach(file BIFID_WEB_FONT BIFID_WEB_QT_TRANSLATION)
    if(NOT EXISTS "${${file}}")
        message(FATAL_ERROR "${file}: ${${file}} is missing (the browser build is made in the "
            "Debian 13 chroot, by scripts/wasm/build.sh)")
    endif()
endforeach()

target_sources(bifid PRIVATE bundledfont.h bundledfont.cpp)
# Every byte is downloaded: binaryen's smallest (-Oz) rather than MinSizeRel's -Os at the link.
target_link_options(bifid PRIVATE -Oz)
set_source_files_properties(${BIFID_WEB_FONT} PROPERTIES QT_RESOURCE_ALIAS LiberationSerif-Regular.ttf)
qt_add_resources(bifid webfont PREFIX /fonts FILES ${BIFID_WEB_FONT})
set_source_files_properties(${BIFID_WEB_QT_TRANSLATION} PROPERTIES QT_RESOURCE_ALIAS qtbase_bg.qm)
qt_add_resources(bifid webtranslation PREFIX /translations FILES ${BIFID_WEB_QT_TRANSLATION})

# The page's title is the window's.
configure_file(web/index.html.in index.html @ONLY)

# Which packages the font and the translation came from, for the licences' README.
function(bifid_debian_version package out)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
        OUTPUT_VARIABLE version RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
        set(version "unknown")
    endif()
    set(${out} "${version}" PARENT_SCOPE)
endfunction()
bifid_debian_version(fonts-liberation BIFID_FONT_PACKAGE_VERSION)
bifid_debian_version(qt6-translations-l10n BIFID_TRANSLATION_PACKAGE_VERSION)
configure_file(web/licenses.txt.in licenses/README.txt @ONLY)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/index.html
    ${CMAKE_CURRENT_BINARY_DIR}/bifid.js ${CMAKE_CURRENT_BINARY_DIR}/bifid.wasm
    ${CMAKE_CURRENT_BINARY_DIR}/qtloader.js
    DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licenses/README.txt DESTINATION licenses)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME bifid-LICENSE.txt)
install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION licenses/qt)
install(FILES /usr/share/doc/fonts-liberation/copyright DESTINATION licenses
    RENAME liberation-fonts-copyright.txt)
install(FILES /usr/share/doc/qt6-translations-l10n/copyright DESTINATION licenses
    RENAME qt-translations-copyright.txt)
