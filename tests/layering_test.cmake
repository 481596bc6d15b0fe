# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The list library stays free of the window: no file under DIR includes a
# header of another folder of the program (only its own, "wordlist/...") nor
# one of Qt Widgets. Run as cmake -DDIR=<wordlist folder> -P layering_test.cmake.
if(NOT DIR)
    message(FATAL_ERROR "DIR is not set")
endif()
file(GLOB_RECURSE _files "${DIR}/*.h" "${DIR}/*.cpp")
if(NOT _files)
    message(FATAL_ERROR "no sources in ${DIR}")
endif()
set(_widgets "QtWidgets|QWidget|QTableWidget|QAbstractItem|QMessageBox|QApplication|QDialog|QLabel|QPushButton|QLineEdit|QComboBox|QMainWindow|QFileDialog|QHeaderView|ui_")
set(_bad "")
foreach(_f IN LISTS _files)
    file(STRINGS "${_f}" _includes REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _includes)
        if(_line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            if(NOT CMAKE_MATCH_1 MATCHES "^wordlist/")
                list(APPEND _bad "${_f}: ${_line}")
            endif()
        elseif(_line MATCHES "#[ \t]*include[ \t]*<(${_widgets})")
            list(APPEND _bad "${_f}: ${_line}")
        endif()
    endforeach()
endforeach()
if(_bad)
    list(JOIN _bad "\n" _text)
    message("${_text}")
    message(FATAL_ERROR "the list library includes the window's or Qt Widgets' headers")
endif()
message(STATUS "no file under ${DIR} includes the window's headers")
