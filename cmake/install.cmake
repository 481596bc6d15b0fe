# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation and the launcher.
#
#   <prefix>/bin/trenivo                       the launcher, the command users run
#   <prefix>/libexec/trenivo/trenivo           the program itself
#   <prefix>/share/trenivo/                    lexik.png, letters/*.wav, feedback/*.wav
#   <prefix>/share/icons/hicolor/<size>/apps/  the icon
#   <prefix>/share/applications/               the desktop entry
#   <prefix>/share/metainfo/                   the AppStream metadata
#
# The installed launcher finds the program and the shipped files relative to
# itself, so `cmake --install <build> --prefix <dir>` works for any <dir>.
# The build tree gets a launcher of its own, <build>/bin/trenivo, which starts
# the freshly built program with the staged files (`make run`).
include(GNUInstallDirs)

set(TRENIVO_APP_ID "io.github.trenivo.Trenivo" CACHE INTERNAL "Reverse-DNS id of the application")
set(_program_dir "${CMAKE_INSTALL_LIBEXECDIR}/trenivo")
set(_data_dir "${CMAKE_INSTALL_DATADIR}/trenivo")

# Single quotes inside the configured values would end the shell strings.
function(_trenivo_sh_quote out value)
    string(REPLACE "'" "'\\''" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The installed launcher.
file(RELATIVE_PATH _exe_rel "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/trenivo/trenivo")
file(RELATIVE_PATH _data_rel "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/trenivo")
_trenivo_sh_quote(TRENIVO_LAUNCH_EXE "${_exe_rel}")
_trenivo_sh_quote(TRENIVO_LAUNCH_DATA "${_data_rel}")
set(TRENIVO_LAUNCH_HINT "xvfb-run -a trenivo")
configure_file("${PROJECT_SOURCE_DIR}/scripts/trenivo-launcher.in"
    "${CMAKE_BINARY_DIR}/launcher/installed/trenivo" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The build tree's launcher: absolute paths into this build.
_trenivo_sh_quote(TRENIVO_LAUNCH_EXE "$<TARGET_FILE:trenivo>")
_trenivo_sh_quote(TRENIVO_LAUNCH_DATA "${TRENIVO_STAGED_DATA_DIR}")
set(TRENIVO_LAUNCH_HINT "xvfb-run -a make run")
configure_file("${PROJECT_SOURCE_DIR}/scripts/trenivo-launcher.in"
    "${CMAKE_BINARY_DIR}/launcher/build/trenivo.in" @ONLY)
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/bin/trenivo"
    INPUT "${CMAKE_BINARY_DIR}/launcher/build/trenivo.in"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TRENIVO_DESKTOP_ENTRY "${PROJECT_SOURCE_DIR}/desktop/${TRENIVO_APP_ID}.desktop" CACHE INTERNAL "")
set(TRENIVO_METAINFO "${PROJECT_SOURCE_DIR}/desktop/${TRENIVO_APP_ID}.metainfo.xml" CACHE INTERNAL "")

install(TARGETS trenivo
    RUNTIME DESTINATION "${_program_dir}"
    BUNDLE DESTINATION "${_program_dir}")
install(PROGRAMS "${CMAKE_BINARY_DIR}/launcher/installed/trenivo" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${TRENIVO_ICON}" DESTINATION "${_data_dir}")
if(TRENIVO_LETTER_SOUNDS)
    install(FILES ${TRENIVO_LETTER_SOUNDS} DESTINATION "${_data_dir}/letters")
endif()
if(TRENIVO_FEEDBACK_SOUNDS)
    install(FILES ${TRENIVO_FEEDBACK_SOUNDS} DESTINATION "${_data_dir}/feedback")
endif()
# The icon theme files icons by size; the size is read from the PNG header.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TRENIVO_ICON}")
file(READ "${TRENIVO_ICON}" _png HEX LIMIT 24)
string(SUBSTRING "${_png}" 32 8 _png_width)
string(SUBSTRING "${_png}" 40 8 _png_height)
math(EXPR _png_width "0x${_png_width}")
math(EXPR _png_height "0x${_png_height}")
install(FILES "${TRENIVO_ICON}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_png_width}x${_png_height}/apps"
    RENAME "${TRENIVO_APP_ID}.png")
install(FILES "${TRENIVO_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TRENIVO_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
