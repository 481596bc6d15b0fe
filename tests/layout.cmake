# SPDX-FileCopyrightText: 2026 The Trenivo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How the code is laid out: the list library includes nothing of the window,
# and the map of the code names every source folder. Each check also runs on
# a fixture that breaks it, so that it is seen to fail.
add_test(NAME wordlist_without_window
    COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_SOURCE_DIR}/wordlist
        -P ${CMAKE_CURRENT_SOURCE_DIR}/layering_test.cmake)

set(_layout "${CMAKE_CURRENT_BINARY_DIR}/layout")
file(WRITE "${_layout}/wordlist/reader.cpp"
    "#include \"wordlist/wordrow.h\"\n#include \"app/dictionary.h\"\n")
file(WRITE "${_layout}/widgets/reader.h" "#include <QTableWidgetItem>\n")
file(WRITE "${_layout}/tree/wordlist/x.h" "// a header\n")
file(WRITE "${_layout}/tree/unnamed/x.cpp" "// a source\n")
file(WRITE "${_layout}/tree/DESIGN.md" "- `wordlist/` the list library\n")
add_test(NAME wordlist_without_window_refuses_app
    COMMAND ${CMAKE_COMMAND} -DDIR=${_layout}/wordlist
        -P ${CMAKE_CURRENT_SOURCE_DIR}/layering_test.cmake)
add_test(NAME wordlist_without_window_refuses_widgets
    COMMAND ${CMAKE_COMMAND} -DDIR=${_layout}/widgets
        -P ${CMAKE_CURRENT_SOURCE_DIR}/layering_test.cmake)
set_tests_properties(wordlist_without_window_refuses_app PROPERTIES
    PASS_REGULAR_EXPRESSION "reader.cpp: #include \"app/dictionary.h\"")
set_tests_properties(wordlist_without_window_refuses_widgets PROPERTIES
    PASS_REGULAR_EXPRESSION "reader.h: #include <QTableWidgetItem>")

add_test(NAME design_names_folders
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
        -DDESIGN=${PROJECT_SOURCE_DIR}/docs/DESIGN.md
        -P ${CMAKE_CURRENT_SOURCE_DIR}/designnames_test.cmake)
add_test(NAME design_names_folders_refuses_unnamed
    COMMAND ${CMAKE_COMMAND} -DROOT=${_layout}/tree -DDESIGN=${_layout}/tree/DESIGN.md
        -P ${CMAKE_CURRENT_SOURCE_DIR}/designnames_test.cmake)
set_tests_properties(design_names_folders_refuses_unnamed PROPERTIES
    PASS_REGULAR_EXPRESSION "not named: unnamed/\n")
