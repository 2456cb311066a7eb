# SPDX-License-Identifier: Apache-2.0
# Qwt for Qt 5 (plots), as Debian's libqwt-qt5-dev installs it:
# /usr/include/qwt and libqwt-qt5.so, without a CMake package of its own.
# Defines Qwt_FOUND, Qwt_VERSION and the imported target Qwt::Qwt.
find_path(Qwt_INCLUDE_DIR qwt_plot.h PATH_SUFFIXES qwt qwt-qt5 qt5/qwt)
find_library(Qwt_LIBRARY NAMES qwt-qt5 qwt)

if(Qwt_INCLUDE_DIR AND EXISTS ${Qwt_INCLUDE_DIR}/qwt_global.h)
    file(STRINGS ${Qwt_INCLUDE_DIR}/qwt_global.h version_line REGEX "define[ \t]+QWT_VERSION_STR")
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" Qwt_VERSION "${version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Qwt REQUIRED_VARS Qwt_LIBRARY Qwt_INCLUDE_DIR VERSION_VAR Qwt_VERSION)
mark_as_advanced(Qwt_INCLUDE_DIR Qwt_LIBRARY)

if(Qwt_FOUND AND NOT TARGET Qwt::Qwt)
    # Global, so that every folder that links a library over it sees it.
    add_library(Qwt::Qwt UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Qwt::Qwt PROPERTIES
        IMPORTED_LOCATION ${Qwt_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${Qwt_INCLUDE_DIR}
        INTERFACE_LINK_LIBRARIES Qt5::Widgets)
    if(WIN32)
        # The headers import the DLL's symbols only when told so.
        set_property(TARGET Qwt::Qwt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QWT_DLL)
    endif()
endif()
