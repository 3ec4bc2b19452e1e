# Builds the program for 64-bit Windows against the Qt that scripts/windows/qt.sh makes, and runs
# its tests under wine. The Qt prefix comes from BIFID_WINDOWS_QT (cache or environment), else
# from the script, which names the cached build that matches its recipe.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

if(NOT BIFID_WINDOWS_QT)
    set(BIFID_WINDOWS_QT "$ENV{BIFID_WINDOWS_QT}")
endif()
if(NOT BIFID_WINDOWS_QT)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/qt.sh --where
        OUTPUT_VARIABLE BIFID_WINDOWS_QT OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE where_result)
    if(NOT where_result EQUAL 0)
        message(FATAL_ERROR "No Qt for Windows yet: run scripts/windows/qt.sh first")
    endif()
endif()
# try_compile projects read this file again, with the environment but without the cache.
set(ENV{BIFID_WINDOWS_QT} "${BIFID_WINDOWS_QT}")
set(BIFID_WINDOWS_QT "${BIFID_WINDOWS_QT}" CACHE PATH "Qt for Windows, as built by scripts/windows/qt.sh")

list(APPEND CMAKE_FIND_ROOT_PATH ${BIFID_WINDOWS_QT})
list(APPEND CMAKE_PREFIX_PATH ${BIFID_WINDOWS_QT})
# Debian's source leaves Qt's plugins out of find_package unless asked; the installer takes two.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
# Debian's moc, rcc and uic serve as the host tools.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# The MinGW runtime DLLs that every program here needs, wherever this compiler keeps them.
set(BIFID_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND BIFID_MINGW_RUNTIME ${path})
endforeach()

# Each test program runs under wine on the Windows platform plugin, finding Qt's and the
# runtime's DLLs where they are.
set(dll_dirs ${BIFID_WINDOWS_QT}/bin)
foreach(path ${BIFID_MINGW_RUNTIME})
    get_filename_component(dir ${path} DIRECTORY)
    list(APPEND dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
list(JOIN dll_dirs ":" dll_dirs)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-test.sh ${dll_dirs})
